#pragma once

#include <QString>
#include <QVariantList>

// One statement with its bound parameters (written "?" or "?N"), for the calls of the stores
// that take several at once (TShopDatabase::CommitWith, TPgConnection::Pipeline).
struct TSqlStatement {
    QString Sql;
    QVariantList Params;
};
