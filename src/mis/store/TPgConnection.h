#pragma once

#include "TQueryResult.h"
#include "TSqlStatement.h"

#include "platform/data/Result.h"

#include <QString>
#include <QVariantList>

#include <memory>

struct pg_conn;

// One connection to a PostgreSQL server through libpq: runs one statement at a time with bound
// parameters and gives the rows as a TQueryResult, typed by the server's column types. Statements
// are written with SQLite's placeholders ("?" or "?N"), which become $N outside quoted texts, so
// the store's statements read the same on both databases. Every statement goes through the
// extended query protocol, which runs exactly one statement: text after a ";" is refused by the
// server, not run. The server's notices ("already exists, skipping") are dropped. A connection
// the server or the network dropped is made again at the next statement outside a transaction;
// inside one, every statement fails until the transaction's ROLLBACK. Several statements can go
// to the server at once (Pipeline), so that a transaction's BEGIN or COMMIT costs no round trip
// of its own.
// It knows nothing of the shop's tables; one connection is used from one thread.
class TPgConnection {
public:
    // conninfo: any libpq connection string, "host=... dbname=..." or a postgresql:// URI.
    static Result<std::unique_ptr<TPgConnection>> Open(const QString &conninfo);
    ~TPgConnection();
    TPgConnection(const TPgConnection &) = delete;
    TPgConnection &operator=(const TPgConnection &) = delete;

    Result<TQueryResult> Query(const QString &sql, const QVariantList &params = {});
    Result<void> Execute(const QString &sql, const QVariantList &params = {});
    // The statements one after the other, sent together and answered together: one round trip
    // for all of them. The first that fails is answered and the server skips the rest; else the
    // rows of the last. Meant for the statements that begin or end a transaction with others
    // (outside an explicit transaction they would run as one of their own). Statements that end
    // with COMMIT are not sent again on a connection made again: they may have committed.
    Result<TQueryResult> Pipeline(const QList<TSqlStatement> &statements);
    // The statement in a read-only transaction of its own, rolled back at the end: the server
    // refuses any write in it, and settings it changes do not outlast it.
    Result<TQueryResult> QueryReadOnly(const QString &sql);
    // The same, the rows converted straight into a dataset's columns.
    Result<TDataSet> QueryReadOnlyDataSet(const QString &sql);

    bool InTransaction() const;
    // In a transaction that a failed statement has spoilt: it can only be rolled back.
    bool TransactionFailed() const;

    // "?" and "?N" outside quoted texts and names as $N.
    static QString NumberedPlaceholders(const QString &sql);
    // The connection string as "keyword=value ..." without its password, to be shown.
    static QString WithoutPassword(const QString &conninfo);

private:
    explicit TPgConnection(pg_conn *connection) : m_conn(connection) {}
    QString ConnectionError() const;
    // The statement's result (null for the rollback of a transaction the connection lost), or
    // the failure's message.
    Result<std::shared_ptr<struct pg_result>> Exec(const QString &sql, const QVariantList &params);
    Result<std::shared_ptr<struct pg_result>> SendPipeline(const QList<TSqlStatement> &statements);
    // The connection made again after the server or the network dropped it.
    void Reset();
    static TQueryResult Rows(const struct pg_result *result);
    // read() inside a read-only transaction of its own, rolled back afterwards.
    template <typename TRead>
    auto ReadOnly(const QString &sql, TRead read) -> decltype(read());

    pg_conn *m_conn;
    bool m_transactionLost = false; // the connection dropped inside a transaction not yet rolled back
};
