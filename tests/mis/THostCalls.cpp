/*
 * Helpers for tests that drive the host through its dispatch interface. CallHost invokes an id and
 * keeps the argument list after the call, so a test can read the values the host wrote into it.
 * BillQuery and BillUpdate build the three-argument shapes of their ids, and Packet turns a
 * returned value into a dataset positioned on its first record.
 */
#include "THostCalls.h"

#include "platform/data/Variants.h"
#include "platform/win/ZorvaHostContract.h"

#include <gtest/gtest.h>

QStringList THostReply::Messages() const
{
    // When the call had more than one argument the messages are in the second; a call with a
    // single argument carries them in that argument.
    const int first = Args.size() > 1 ? 1 : 0;
    return VarArrayToStrings(Args.value(first)).value_or(QStringList{});
}

THostReply CallHost(IRudoDisp *host, qint32 dispId, QVariantList args)
{
    THostReply reply;
    const IRudoDisp::TInvokeResult result = host->Invoke(dispId, args);
    reply.Dispatched = result.Dispatched;
    reply.Ok = result.Value.toBool();
    // The list is copied after Invoke, so it holds whatever the host wrote into it.
    reply.Args = args;
    return reply;
}

THostReply BillQuery(IRudoDisp *host, int kind, const QStringList &params)
{
    return CallHost(host, DISPID_BillQuery, {kind, QVariant(), params.join(QLatin1Char('\t'))});
}

THostReply BillUpdate(IRudoDisp *host, int kind, const QVariant &data1, const QVariant &data2)
{
    return CallHost(host, DISPID_BillUpdate, {kind, data1, data2});
}

TDataSet Packet(const QVariant &value)
{
    // A failed parse records a test failure but does not abort, and an empty dataset is returned
    // so the caller can go on.
    auto dataSet = TDataSet::FromPacket(value.toByteArray());
    if (!dataSet) {
        ADD_FAILURE() << "not a packet: " << dataSet.Error().toStdString();
        return {};
    }
    dataSet->First();
    return std::move(*dataSet);
}
