/*
 * Runs the shop's statements over one PostgreSQL connection and holds back a write transaction's
 * BEGIN until there is something to send with it. BeginWrite only sets m_beginPending. Run,
 * RunReadOnly and CommitWith read that flag, and Run and CommitWith clear it as they send. Commit
 * and CommitWith first roll back a transaction the connection reports as failed. Table creation is
 * serialised by a transaction-scoped advisory lock, and the schema version is kept in tbsjkbb.
 */
#include "TPgShopDatabase.h"

#include <QRegularExpression>

namespace {

// The advisory lock that serialises creating the shop's tables ("HALV").
constexpr qint64 SchemaLockKey = 0x48414c56;

} // namespace

TPgShopDatabase::TPgShopDatabase(std::unique_ptr<TPgConnection> connection, QString location)
    : TShopDatabase(std::move(location)), m_connection(std::move(connection))
{
}

Result<std::unique_ptr<TPgShopDatabase>> TPgShopDatabase::Open(const QString &conninfo)
{
    // The password-free form, not conninfo, goes into the error messages and becomes the location
    // that Path reports.
    const QString shown = TPgConnection::WithoutPassword(conninfo);
    auto connection = TPgConnection::Open(conninfo);
    if (!connection)
        return Failure(QStringLiteral("无法打开数据库 %1：%2").arg(shown, connection.Error()));
    // The constructor is private, so make_unique cannot reach it. The schema is built before the
    // database is handed out.
    std::unique_ptr<TPgShopDatabase> db(new TPgShopDatabase(std::move(*connection), shown));
    if (auto created = db->CreateSchema(); !created)
        return Failure(QStringLiteral("无法建立数据库结构 %1：%2").arg(shown, created.Error()));
    return db;
}

Result<TQueryResult> TPgShopDatabase::Run(const QString &sql, const QVariantList &params)
{
    if (!m_beginPending)
        return m_connection->Query(sql, params);
    // Cleared before sending, so only the first statement of the write transaction carries the
    // BEGIN.
    m_beginPending = false;
    // A transaction that ends before it sent anything has nothing on the server to end.
    const QString statement = sql.trimmed();
    // For example, " commit " trims and matches case-insensitively, and returns an empty result
    // with no round trip.
    if (statement.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0
        || statement.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0)
        return TQueryResult();
    // BEGIN and the first statement go out in one Pipeline call.
    return m_connection->Pipeline({{QStringLiteral("BEGIN"), {}}, {sql, params}});
}

namespace {

// A read-only transaction still lets SET, COPY, BEGIN or COMMIT through, which would change the
// connection the host keeps working on; the module's reads are queries.
bool IsQuery(const QString &sql)
{
    static const QRegularExpression query(QStringLiteral("^(?:\\s|--[^\\n]*\\n|/\\*.*?\\*/|\\()*(select|with)\\b"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    return query.match(sql).hasMatch();
}

TFailure NotAQuery(const QString &sql)
{
    return Failure(QStringLiteral("只能执行一条查询语句：%1").arg(sql.trimmed()));
}

TFailure InWriteTransaction(const QString &sql)
{
    return Failure(QStringLiteral("只读查询不能在写事务中执行：%1").arg(sql.trimmed()));
}

} // namespace

Result<TQueryResult> TPgShopDatabase::RunReadOnly(const QString &sql)
{
    if (!IsQuery(sql))
        return NotAQuery(sql);
    // QueryReadOnly runs in a transaction of its own, which cannot start while a write transaction
    // begun here still owes the server its BEGIN.
    if (m_beginPending)
        return InWriteTransaction(sql);
    return m_connection->QueryReadOnly(sql);
}

Result<TDataSet> TPgShopDatabase::RunReadOnlyDataSet(const QString &sql)
{
    if (!IsQuery(sql))
        return NotAQuery(sql);
    if (m_beginPending)
        return InWriteTransaction(sql);
    return m_connection->QueryReadOnlyDataSet(sql);
}

Result<QStringList> TPgShopDatabase::TableNames()
{
    auto tables = Query(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname=current_schema()"));
    if (!tables)
        return Failure(tables.Error());
    QStringList names;
    for (const auto &row : tables->Rows)
        names.append(row.at(0).toString());
    return names;
}

Result<void> TPgShopDatabase::BeginSnapshot()
{
    // Sent at once, not deferred, so that every read of the copy runs in this one REPEATABLE READ
    // transaction and sees the same snapshot.
    return Execute(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
}

Result<void> TPgShopDatabase::BeginWrite()
{
    if (InTransaction())
        return Success(); // as the server takes a BEGIN inside a transaction: with a warning only
    // Only marks the BEGIN as owed. From here InTransaction already answers true, so a nested
    // BeginWrite or EnsureMonthTables joins this transaction.
    m_beginPending = true;
    return Success();
}

Result<void> TPgShopDatabase::Commit()
{
    // After a failed statement the server accepts only ROLLBACK. The rollback's own result is
    // dropped, and the original failure is what gets reported.
    if (m_connection->TransactionFailed()) {
        (void)Rollback();
        return Failure(QStringLiteral("事务中的语句出错，已回滚。"));
    }
    // The base Commit sends COMMIT through Run. With the BEGIN still pending, Run answers it
    // locally without a round trip.
    return TShopDatabase::Commit();
}

Result<void> TPgShopDatabase::CommitWith(const QList<TSqlStatement> &statements)
{
    if (m_connection->TransactionFailed()) {
        (void)Rollback();
        return Failure(QStringLiteral("事务中的语句出错，已回滚。"));
    }
    QList<TSqlStatement> all;
    // A pending BEGIN leads the batch, so for statements S1 and S2 the pipeline is BEGIN, S1, S2,
    // COMMIT: the whole transaction in one round trip.
    if (m_beginPending)
        all.append({QStringLiteral("BEGIN"), {}});
    m_beginPending = false;
    all += statements;
    all.append({QStringLiteral("COMMIT"), {}});
    auto done = m_connection->Pipeline(all);
    if (!done)
        return Failure(done.Error());
    return Success();
}

Result<void> TPgShopDatabase::LockSchemaChanges()
{
    // The lock is held until the surrounding transaction ends, so callers take it inside the
    // transaction that creates the tables.
    return Execute(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {SchemaLockKey});
}

Result<int> TPgShopDatabase::StoredSchemaVersion()
{
    // to_regclass gives null for a missing table instead of an error, so a new database reads as
    // version 0.
    auto present = Query(QStringLiteral("SELECT to_regclass('tbsjkbb') IS NOT NULL"));
    if (!present)
        return Failure(present.Error());
    if (present->Rows.value(0).value(0).toInt() == 0)
        return 0;
    // max over an empty table is null; coalesce turns it into 0.
    auto version = Query(QStringLiteral("SELECT coalesce(max(f_bb),0) FROM tbsjkbb"));
    if (!version)
        return Failure(version.Error());
    return version->Rows.value(0).value(0).toInt();
}

Result<void> TPgShopDatabase::StoreSchemaVersion(int version)
{
    // The table keeps a single row: it is created if absent and emptied before the new version
    // goes in, all inside the caller's transaction.
    for (const QString &statement : {QStringLiteral("CREATE TABLE IF NOT EXISTS tbsjkbb (f_bb INTEGER NOT NULL)"),
                                     QStringLiteral("DELETE FROM tbsjkbb")}) {
        if (auto done = Execute(statement); !done)
            return done;
    }
    return Execute(QStringLiteral("INSERT INTO tbsjkbb (f_bb) VALUES (?)"), {version});
}

Result<QStringList> TPgShopDatabase::IndexNames()
{
    auto indexes = Query(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname=current_schema()"));
    if (!indexes)
        return Failure(indexes.Error());
    QStringList names;
    for (const auto &row : indexes->Rows)
        names.append(row.at(0).toString());
    return names;
}
