/*
 * Holds one write transaction of a TShopDatabase. m_active turns true only when BeginWrite
 * succeeds, and false only after a successful Commit or CommitWith, so the destructor rolls back
 * anything else.
 */
#include "TShopTransaction.h"

#include "TShopDatabase.h"

TShopTransaction::~TShopTransaction()
{
    if (m_active)
        (void)m_db.Rollback();
}

Result<void> TShopTransaction::Start()
{
    auto begun = m_db.BeginWrite();
    m_active = bool(begun);
    return begun;
}

Result<void> TShopTransaction::Commit()
{
    auto committed = m_db.Commit();
    if (committed)
        m_active = false;
    return committed;
}

Result<void> TShopTransaction::CommitWith(const QList<TSqlStatement> &statements)
{
    auto committed = m_db.CommitWith(statements);
    if (committed)
        m_active = false;
    return committed;
}
