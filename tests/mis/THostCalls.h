#pragma once

#include "workers/TBillBuilder.h"

#include "platform/data/TDataSet.h"
#include "platform/win/IRudoDisp.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The module's side of a host call, for tests of the host: invoke by id and read back the
// by-reference arguments and the messages of a failure.
struct THostReply {
    bool Dispatched = false;
    bool Ok = false;
    QVariantList Args;
    QStringList Messages() const; // the first by-reference argument of a failed call
};
THostReply CallHost(IRudoDisp *host, qint32 dispId, QVariantList args);
THostReply BillQuery(IRudoDisp *host, int kind, const QStringList &params);
THostReply BillUpdate(IRudoDisp *host, int kind, const QVariant &data1, const QVariant &data2);
TDataSet Packet(const QVariant &value); // fails the test when the value is no packet
