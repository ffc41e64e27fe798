#pragma once

#include "TSqlStatement.h"

#include "platform/data/Result.h"

#include <QList>

class TShopDatabase;

// One write transaction. Start begins it as the store does (TShopDatabase::BeginWrite: on
// SQLite the file's write lock at once, so that what is read inside it, such as the highest bill
// number, stays true until Commit and other processes wait for it; on PostgreSQL the rows that
// decide it are locked as they are read). Anything not committed is rolled back when the object
// goes.
class TShopTransaction {
public:
    explicit TShopTransaction(TShopDatabase &db) : m_db(db) {}
    ~TShopTransaction();
    TShopTransaction(const TShopTransaction &) = delete;
    TShopTransaction &operator=(const TShopTransaction &) = delete;

    Result<void> Start();
    Result<void> Commit();
    // The last statements and the commit (TShopDatabase::CommitWith: one round trip to a server).
    Result<void> CommitWith(const QList<TSqlStatement> &statements);

private:
    TShopDatabase &m_db;
    bool m_active = false;
};
