#pragma once

#include "TShopDatabase.h"

#include "platform/data/Result.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// Rows for one table, written a few hundred values to an INSERT: one statement a batch instead of
// one a row, which on a server saves a round trip a row. Add collects and writes when a batch is
// full; Finish writes the rest. The caller owns the transaction; after a failure nothing more is
// written and every call answers the same failure. Statements() gives the same INSERTs without
// running them, for a caller that sends them with others (TShopDatabase::CommitWith).
//   TBatchInsert partners(db, "tbcsda", {"f_csbm", "f_csmc"});
//   partners.Add({code, name}); ...; partners.Finish();
class TBatchInsert {
public:
    TBatchInsert(TShopDatabase &db, QString table, QStringList columns);

    static QList<TSqlStatement> Statements(const QString &table, const QStringList &columns,
                                           const QList<QVariantList> &rows);

    Result<void> Add(const QVariantList &row);
    Result<void> Finish();
    qint64 Rows() const { return m_rows; }

private:
    Result<void> Flush();

    TShopDatabase &m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    QVariantList m_pending;
    qint64 m_rows = 0;
    QString m_failure;
};
