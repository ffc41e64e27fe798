#pragma once

#include "TQueryResult.h"
#include "TSqlDialect.h"
#include "TSqlStatement.h"

#include "platform/data/Result.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// The shop's database, whichever store holds it: an SQLite file (TSqliteShopDatabase) or a
// PostgreSQL server (TPgShopDatabase). Opening creates the schema; statements run with bound
// parameters written as "?" or "?N"; the month tables are created on demand; write transactions
// (TShopTransaction) keep what they read true until they commit. Everything above this
// interface - the bill protocol, the host operations, demo data, templates, moving a shop - is
// written once for both stores, in SQL both understand (coalesce, CAST(... AS BIGINT),
// ON CONFLICT); the few places where the stores differ are the members below. It knows nothing
// of the SQL Server dialect the module speaks (TStatementAdapter) nor of bills (TBillStore). One
// connection, used from one thread; other processes and machines may share the shop.
class TShopDatabase {
public:
    // location: a file path, or a PostgreSQL server as a libpq connection string
    // ("host=... dbname=...") or URI ("postgresql://user@host/dbname").
    static Result<std::unique_ptr<TShopDatabase>> Open(const QString &location);
    static bool IsServerAddress(const QString &location);

    virtual ~TShopDatabase() = default;
    TShopDatabase(const TShopDatabase &) = delete;
    TShopDatabase &operator=(const TShopDatabase &) = delete;

    // The file, or the server's connection string without its password.
    const QString &Path() const { return m_path; }
    virtual TSqlDialect Dialect() const = 0;
    // True until the system parameters have been written: a new database that wants its seed.
    bool IsEmpty();

    Result<void> Execute(const QString &sql, const QVariantList &params = {});
    Result<TQueryResult> Query(const QString &sql, const QVariantList &params = {});
    // One statement that reads only, as the module's SQL must be; the month tables it names
    // are created first, so a month without bills reads as empty instead of failing.
    Result<TQueryResult> QueryReadOnly(const QString &sql);
    // The same, its rows read straight into a dataset (the types settle as TQueryResult says):
    // how a large result reaches the module without a copy per cell.
    Result<TDataSet> QueryReadOnlyDataSet(const QString &sql);

    Result<void> EnsureMonthTables(const QString &month);
    // Months that have bill tables, ascending.
    QStringList ExistingMonths();
    // Every table of the shop, and every index on them, as the database names them.
    virtual Result<QStringList> TableNames() = 0;
    virtual Result<QStringList> IndexNames() = 0;

    // Write transactions, for TShopTransaction. BeginWrite starts one in which what is read stays
    // true until it commits, as far as the rows that decide it are locked (ForUpdate).
    virtual Result<void> BeginWrite() = 0;
    virtual Result<void> Commit();
    // The last statements of the write transaction, then its commit; the first that fails is
    // answered and the transaction is left to be rolled back. A server gets them together with
    // the COMMIT, in one round trip, so that the rows the transaction locked are let go as soon
    // as can be.
    virtual Result<void> CommitWith(const QList<TSqlStatement> &statements);
    Result<void> Rollback();
    // A read transaction in which every read sees the database as it was at the first one, so
    // that a copy of the whole shop is taken at one moment; ended with Rollback.
    virtual Result<void> BeginSnapshot() = 0;
    virtual bool InTransaction() const = 0;
    // The clause that keeps the rows a SELECT inside a write transaction reads locked until it
    // ends: " FOR UPDATE" on PostgreSQL, nothing on SQLite, whose write transaction holds the
    // whole file.
    virtual QString ForUpdate() const = 0;

protected:
    explicit TShopDatabase(QString path) : m_path(std::move(path)) {}
    // Creates or upgrades the schema and gives every month that has bill tables the tables and
    // indexes a month has today (a shop made by an older host gets what the queries over its
    // months rely on); the stores call it once they are open.
    Result<void> CreateSchema();

    virtual Result<TQueryResult> Run(const QString &sql, const QVariantList &params) = 0;
    virtual Result<TQueryResult> RunReadOnly(const QString &sql) = 0;
    // By default the rows of RunReadOnly, moved into a dataset.
    virtual Result<TDataSet> RunReadOnlyDataSet(const QString &sql);
    // Keeps other connections from creating the same tables at once until the transaction ends.
    virtual Result<void> LockSchemaChanges() = 0;
    virtual Result<int> StoredSchemaVersion() = 0;
    virtual Result<void> StoreSchemaVersion(int version) = 0;

private:
    // The month tables an older shop already holds, brought up to the current layout.
    Result<void> UpgradeMonthTables();
    Result<void> CompleteMonthTables();

    QString m_path;
    QSet<QString> m_monthsPresent;
};
