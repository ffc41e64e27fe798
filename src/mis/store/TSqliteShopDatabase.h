#pragma once

#include "TShopDatabase.h"

struct sqlite3;
struct sqlite3_stmt;

// The shop in one SQLite file, through the SQLite C API: WAL journal, a busy timeout of 15 s,
// foreign keys on. A write transaction is BEGIN IMMEDIATE: it takes the file's write lock at
// once, so other processes wait for it and what it reads stays true until it commits. The
// module's reads are checked to be one statement that only reads (sqlite3_stmt_readonly).
class TSqliteShopDatabase final : public TShopDatabase {
public:
    static Result<std::unique_ptr<TSqliteShopDatabase>> Open(const QString &path);
    ~TSqliteShopDatabase() override;

    TSqlDialect Dialect() const override { return TSqlDialect::Sqlite; }
    Result<QStringList> TableNames() override;
    Result<QStringList> IndexNames() override;
    Result<void> BeginWrite() override;
    Result<void> BeginSnapshot() override;
    bool InTransaction() const override;
    QString ForUpdate() const override { return {}; }

protected:
    Result<TQueryResult> Run(const QString &sql, const QVariantList &params) override;
    Result<TQueryResult> RunReadOnly(const QString &sql) override;
    Result<TDataSet> RunReadOnlyDataSet(const QString &sql) override;
    Result<void> LockSchemaChanges() override { return Success(); } // BEGIN IMMEDIATE holds the file
    Result<int> StoredSchemaVersion() override;
    Result<void> StoreSchemaVersion(int version) override;

private:
    using TStatementPtr = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

    TSqliteShopDatabase(sqlite3 *handle, QString path);
    // One statement (only one that reads, when readOnly) with its parameters bound.
    Result<TStatementPtr> Prepare(const QString &sql, const QVariantList &params, bool readOnly);
    Result<TQueryResult> Statement(const QString &sql, const QVariantList &params, bool readOnly);
    QString LastError() const;

    sqlite3 *m_db;
};
