#pragma once

#include "TPgConnection.h"
#include "TShopDatabase.h"

// The shop on a PostgreSQL server, through one libpq connection (TPgConnection). The shop's
// tables live in the connection's current schema (the first of its search path). A write
// transaction is READ COMMITTED; its BEGIN goes to the server with its first statement and
// CommitWith sends its last statements with the COMMIT, so that neither costs a round trip; the rows that decide it are locked as they are read
// (ForUpdate), and creating tables is serialised between connections by a transaction-scoped
// advisory lock, so two tills creating a new month's tables at once do not collide. The
// module's reads must be queries (SELECT or WITH) and run in a read-only transaction of their
// own. The schema's version is kept in the table tbsjkbb.
class TPgShopDatabase final : public TShopDatabase {
public:
    static Result<std::unique_ptr<TPgShopDatabase>> Open(const QString &conninfo);

    TSqlDialect Dialect() const override { return TSqlDialect::Postgres; }
    Result<QStringList> TableNames() override;
    Result<QStringList> IndexNames() override;
    Result<void> BeginWrite() override;
    Result<void> BeginSnapshot() override;
    // Refuses to report a transaction that failed part-way as committed (the server would
    // answer COMMIT with a rollback).
    Result<void> Commit() override;
    Result<void> CommitWith(const QList<TSqlStatement> &statements) override;
    bool InTransaction() const override { return m_beginPending || m_connection->InTransaction(); }
    QString ForUpdate() const override { return QStringLiteral(" FOR UPDATE"); }

protected:
    Result<TQueryResult> Run(const QString &sql, const QVariantList &params) override;
    Result<TQueryResult> RunReadOnly(const QString &sql) override;
    Result<TDataSet> RunReadOnlyDataSet(const QString &sql) override;
    Result<void> LockSchemaChanges() override;
    Result<int> StoredSchemaVersion() override;
    Result<void> StoreSchemaVersion(int version) override;

private:
    TPgShopDatabase(std::unique_ptr<TPgConnection> connection, QString location);

    std::unique_ptr<TPgConnection> m_connection;
    bool m_beginPending = false; // a write transaction begun here, its BEGIN not yet sent
};
