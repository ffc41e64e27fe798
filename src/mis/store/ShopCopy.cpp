/*
 * Copies a whole shop from one store to another. CopyShop first refuses an empty source and any
 * target table that holds a row. It then opens a read snapshot on the source, which a guard object
 * rolls back on every exit. Next it opens a transaction on the target, creates the source's month
 * tables there, and copies each table in the order TablesOf gives. CopyTable reads each table
 * whole and writes it through TBatchInsert, leaving out any rowid column.
 */
#include "ShopCopy.h"

#include "TBatchInsert.h"
#include "TShopSchema.h"
#include "TShopTransaction.h"

namespace {

// The tables to copy: the base tables, then per month the header before its lines.
QStringList TablesOf(const QStringList &months)
{
    QStringList tables = TShopSchema::BaseTables();
    for (const QString &month : months) {
        for (const QString &suffix : TShopSchema::MonthSuffixes())
            tables.append(TShopSchema::MonthTable(month, suffix));
    }
    return tables;
}

Result<bool> HoldsRows(TShopDatabase &db, const QString &table)
{
    auto rows = db.Query(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table));
    if (!rows)
        return Failure(rows.Error());
    return !rows->Rows.isEmpty();
}

// The rows of one table, written into the same table of the target in batches. The stores'
// own row order columns (rowid) are not copied: the rows go in in that order instead.
Result<qint64> CopyTable(TShopDatabase &from, TShopDatabase &to, const QString &table)
{
    // Only tbbbmb is read in rowid order, so its rows are inserted in the same sequence as in the
    // source.
    const bool ordered = table.compare(QLatin1String("tbbbmb"), Qt::CaseInsensitive) == 0;
    auto rows = from.Query(QStringLiteral("SELECT * FROM %1%2").arg(table, ordered ? QStringLiteral(" ORDER BY rowid") : QString()));
    if (!rows)
        return Failure(rows.Error());
    QList<int> columns;
    QStringList names;
    for (int c = 0; c < rows->Columns.size(); ++c) {
        if (rows->Columns.at(c).Name.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
            continue;
        columns.append(c);
        names.append(rows->Columns.at(c).Name);
    }
    // A table with no rows, or with only a rowid column, copies nothing and counts 0 rows.
    if (columns.isEmpty() || rows->Rows.isEmpty())
        return 0;
    TBatchInsert batch(to, table, names);
    for (const auto &row : rows->Rows) {
        QVariantList values;
        values.reserve(columns.size());
        for (int c : columns)
            values.append(row.at(c));
        if (auto added = batch.Add(values); !added)
            return Failure(added.Error());
    }
    if (auto finished = batch.Finish(); !finished)
        return Failure(finished.Error());
    return qint64(rows->Rows.size());
}

} // namespace

Result<TShopCopyCount> CopyShop(TShopDatabase &from, TShopDatabase &to)
{
    if (from.IsEmpty())
        return Failure(QStringLiteral("数据库%1中没有商场数据，无从复制！").arg(from.Path()));
    // Checks the target's own base tables and month tables, since the source's months may not
    // exist there yet.
    for (const QString &table : TablesOf(to.ExistingMonths())) {
        auto holds = HoldsRows(to, table);
        if (!holds)
            return Failure(holds.Error());
        if (*holds)
            return Failure(QStringLiteral("数据库%1中已有商场数据（%2），不能复制到这里！").arg(to.Path(), table));
    }

    if (auto begun = from.BeginSnapshot(); !begun)
        return Failure(begun.Error());
    // Its destructor rolls back the source snapshot on every return below, including successful
    // ones; any rollback error is ignored.
    struct TEndSnapshot {
        TShopDatabase &Db;
        ~TEndSnapshot() { (void)Db.Rollback(); }
    } endSnapshot{from};

    const QStringList months = from.ExistingMonths();
    TShopTransaction transaction(to);
    if (auto started = transaction.Start(); !started)
        return Failure(started.Error());
    for (const QString &month : months) {
        if (auto ensured = to.EnsureMonthTables(month); !ensured)
            return Failure(ensured.Error());
    }
    TShopCopyCount count;
    for (const QString &table : TablesOf(months)) {
        auto copied = CopyTable(from, to, table);
        if (!copied)
            return Failure(copied.Error());
        // Every copied table counts, including empty ones.
        ++count.Tables;
        count.Rows += *copied;
    }
    if (auto committed = transaction.Commit(); !committed)
        return Failure(committed.Error());
    return count;
}
