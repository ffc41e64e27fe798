/*
 * Picks the store for a location, brings its schema to the current version, and makes sure a
 * month's bill tables exist before they are read. CreateSchema compares the stored version with
 * TShopSchema::Version. When the database is behind, it runs the base statements, upgrades older
 * month headers and stores the new version in one locked transaction. Both paths end in
 * CompleteMonthTables. Months known to be complete are kept in m_monthsPresent, so
 * EnsureMonthTables can skip the catalog for them.
 */
#include "TShopDatabase.h"

#include "TPgShopDatabase.h"
#include "TShopSchema.h"
#include "TShopTransaction.h"
#include "TSqliteShopDatabase.h"

#include <QRegularExpression>

#include <algorithm>

bool TShopDatabase::IsServerAddress(const QString &location)
{
    // Case-sensitive: " host=db dbname=shop" matches, while "Host=x" and "C:\shop.db" do not, so
    // those two go to SQLite.
    static const QRegularExpression keyword(QStringLiteral("^\\s*[a-z_]+\\s*="));
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://"))
           || keyword.match(location).hasMatch();
}

Result<std::unique_ptr<TShopDatabase>> TShopDatabase::Open(const QString &location)
{
    if (IsServerAddress(location)) {
        auto db = TPgShopDatabase::Open(location);
        if (!db)
            return Failure(db.Error());
        return std::unique_ptr<TShopDatabase>(std::move(*db));
    }
    auto db = TSqliteShopDatabase::Open(location);
    if (!db)
        return Failure(db.Error());
    return std::unique_ptr<TShopDatabase>(std::move(*db));
}

Result<void> TShopDatabase::CompleteMonthTables()
{
    // With no month tables there is nothing to complete, and the index catalog is not read.
    const QStringList months = ExistingMonths();
    if (months.isEmpty())
        return Success();
    auto tables = TableNames();
    if (!tables)
        return Failure(tables.Error());
    auto indexes = IndexNames();
    if (!indexes)
        return Failure(indexes.Error());
    QSet<QString> present;
    // Tables and indexes share one lowercased set, because MonthObjectNames mixes both and the
    // catalog may fold case: tb202401_Yskmxzb is looked up as tb202401_yskmxzb.
    for (const QString &name : *tables + *indexes)
        present.insert(name.toLower());
    QStringList incomplete;
    for (const QString &month : months) {
        const QStringList names = TShopSchema::MonthObjectNames(month);
        if (!std::all_of(names.begin(), names.end(), [&](const QString &name) { return present.contains(name.toLower()); }))
            incomplete.append(month);
    }
    // Only incomplete months are created, all in one transaction under the schema lock. IF NOT
    // EXISTS keeps it harmless when another connection got there first.
    if (!incomplete.isEmpty()) {
        TShopTransaction transaction(*this);
        if (auto started = transaction.Start(); !started)
            return started;
        if (auto locked = LockSchemaChanges(); !locked)
            return locked;
        for (const QString &month : incomplete) {
            for (const QString &statement : TShopSchema::MonthStatements(month, Dialect())) {
                if (auto done = Execute(statement); !done)
                    return done;
            }
        }
        if (auto committed = transaction.Commit(); !committed)
            return committed;
    }
    // Reached only when every existing month is complete, so all of them are recorded.
    for (const QString &month : months)
        m_monthsPresent.insert(month);
    return Success();
}

Result<void> TShopDatabase::CreateSchema()
{
    auto version = StoredSchemaVersion();
    if (!version)
        return Failure(version.Error());
    // At or past the current version, only the months are checked; no transaction or lock is
    // taken.
    if (*version >= TShopSchema::Version)
        return CompleteMonthTables();
    TShopTransaction transaction(*this);
    if (auto started = transaction.Start(); !started)
        return started;
    if (auto locked = LockSchemaChanges(); !locked)
        return locked;
    for (const QString &statement : TShopSchema::BaseStatements(Dialect())) {
        if (auto done = Execute(statement); !done)
            return done;
    }
    // The version is stored only after the older month headers have their new columns. A failure
    // returns before the commit.
    if (auto upgraded = UpgradeMonthTables(); !upgraded)
        return upgraded;
    if (auto stored = StoreSchemaVersion(TShopSchema::Version); !stored)
        return stored;
    if (auto committed = transaction.Commit(); !committed)
        return committed;
    // Runs after the commit, so completing the months happens in its own transaction.
    return CompleteMonthTables();
}

Result<void> TShopDatabase::UpgradeMonthTables()
{
    static const QRegularExpression header(QStringLiteral("^tb\\d{6}_yskmxzb$"), QRegularExpression::CaseInsensitiveOption);
    auto tables = TableNames();
    if (!tables)
        return Failure(tables.Error());
    for (const QString &table : *tables) {
        if (!header.match(table).hasMatch())
            continue;
        // LIMIT 0 returns no rows but still fills Columns, which UpgradeHeaderTable checks against
        // the columns it adds.
        auto empty = Query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table));
        if (!empty)
            return Failure(empty.Error());
        QStringList columns;
        for (const TFieldDef &column : empty->Columns)
            columns << column.Name;
        for (const QString &statement : TShopSchema::UpgradeHeaderTable(table, columns, Dialect())) {
            if (auto done = Execute(statement); !done)
                return done;
        }
    }
    return Success();
}

bool TShopDatabase::IsEmpty()
{
    auto rows = Query(QStringLiteral("SELECT 1 FROM tbSysMsg LIMIT 1"));
    // A failed query, as when tbSysMsg does not exist, also counts as empty.
    return !rows || rows->Rows.isEmpty();
}

Result<void> TShopDatabase::Execute(const QString &sql, const QVariantList &params)
{
    auto done = Run(sql, params);
    if (!done)
        return Failure(done.Error());
    return Success();
}

Result<TQueryResult> TShopDatabase::Query(const QString &sql, const QVariantList &params)
{
    return Run(sql, params);
}

Result<TQueryResult> TShopDatabase::QueryReadOnly(const QString &sql)
{
    // Each month named in the SQL gets its tables first, outside the read-only statement, so a
    // month without bills reads as empty.
    for (const QString &month : TShopSchema::MonthsNamedIn(sql)) {
        if (auto ensured = EnsureMonthTables(month); !ensured)
            return Failure(ensured.Error());
    }
    return RunReadOnly(sql);
}

Result<TDataSet> TShopDatabase::QueryReadOnlyDataSet(const QString &sql)
{
    for (const QString &month : TShopSchema::MonthsNamedIn(sql)) {
        if (auto ensured = EnsureMonthTables(month); !ensured)
            return Failure(ensured.Error());
    }
    return RunReadOnlyDataSet(sql);
}

Result<TDataSet> TShopDatabase::RunReadOnlyDataSet(const QString &sql)
{
    auto rows = RunReadOnly(sql);
    if (!rows)
        return Failure(rows.Error());
    return rows->ToDataSet();
}

Result<void> TShopDatabase::Commit()
{
    return Execute(QStringLiteral("COMMIT"));
}

Result<void> TShopDatabase::CommitWith(const QList<TSqlStatement> &statements)
{
    // One statement at a time. The first failure returns without COMMIT, leaving the rollback to
    // the caller.
    for (const TSqlStatement &statement : statements) {
        if (auto done = Execute(statement.Sql, statement.Params); !done)
            return done;
    }
    return Commit();
}

Result<void> TShopDatabase::Rollback()
{
    return Execute(QStringLiteral("ROLLBACK"));
}

Result<void> TShopDatabase::EnsureMonthTables(const QString &month)
{
    // Checked before the month is spliced into table names: "202413" or "2024-1" fails here.
    if (!TShopSchema::IsMonth(month))
        return Failure(QStringLiteral("年月不合法：%1").arg(month));
    // A month already known to be complete costs no catalog query.
    if (m_monthsPresent.contains(month))
        return Success();
    auto tables = TableNames();
    if (!tables)
        return Failure(tables.Error());
    QSet<QString> present;
    for (const QString &table : *tables)
        present.insert(table.toLower());
    bool complete = true;
    // Only the five tables are checked here, not the indexes.
    for (const QString &suffix : TShopSchema::MonthSuffixes())
        complete = complete && present.contains(TShopSchema::MonthTable(month, suffix).toLower());
    if (!complete) {
        // Inside a caller's transaction no new one is started; the lock and the new tables belong
        // to the caller's transaction and end with it.
        const bool own = !InTransaction();
        TShopTransaction transaction(*this);
        if (own) {
            if (auto started = transaction.Start(); !started)
                return started;
        }
        if (auto locked = LockSchemaChanges(); !locked)
            return locked;
        for (const QString &statement : TShopSchema::MonthStatements(month, Dialect())) {
            if (auto done = Execute(statement); !done)
                return done;
        }
        if (!own)
            return Success(); // the caller's transaction decides; do not remember a table it may roll back
        if (auto committed = transaction.Commit(); !committed)
            return committed;
    }
    m_monthsPresent.insert(month);
    return Success();
}

QStringList TShopDatabase::ExistingMonths()
{
    // Takes the six digits of each bill header table and keeps only valid months. A catalog error
    // yields an empty list, not a failure.
    static const QRegularExpression pattern(QStringLiteral("^tb(\\d{6})_yskmxzb$"), QRegularExpression::CaseInsensitiveOption);
    QStringList months;
    auto tables = TableNames();
    if (!tables)
        return months;
    for (const QString &table : *tables) {
        const auto match = pattern.match(table);
        if (match.hasMatch() && TShopSchema::IsMonth(match.captured(1)))
            months.append(match.captured(1));
    }
    // The names are fixed-width yyyymm, so a text sort is chronological: 202312 comes before
    // 202401.
    months.sort();
    return months;
}
