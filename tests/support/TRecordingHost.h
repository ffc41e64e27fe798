#pragma once

#include "platform/win/IRudoDisp.h"
#include "platform/win/ZorvaHostContract.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// The host as the module sees it, keeping the text of every QuerySql and the arguments of every
// BillUpdate as the module sent them; statements containing a chosen text are refused with a
// message, as a host whose database rejects them would.
class TRecordingHost : public TRudoDispObject {
public:
    struct TUpdate {
        int Kind = -1;
        QVariant Data1, Data2;
    };

    explicit TRecordingHost(TRudoDispPtr host) : m_host(std::move(host)) {}

    void Refuse(const QString &containing) { m_refused = containing; }
    const QStringList &Statements() const { return m_statements; }
    const QList<TUpdate> &Updates() const { return m_updates; }
    void Forget()
    {
        m_statements.clear();
        m_updates.clear();
    }

    TInvokeResult Invoke(qint32 dispId, QVariantList &args) override
    {
        if (dispId == DISPID_QuerySql) {
            m_statements.append(args.value(0).toString());
            if (!m_refused.isEmpty() && m_statements.last().contains(m_refused)) {
                args[1] = QStringList{QStringLiteral("数据库拒绝了语句")};
                return {true, false, {}};
            }
        }
        if (dispId == DISPID_BillUpdate && args.size() == 3)
            m_updates.append({args.at(0).toInt(), args.at(1), args.at(2)});
        return m_host->Invoke(dispId, args);
    }

private:
    TRudoDispPtr m_host;
    QString m_refused;
    QStringList m_statements;
    QList<TUpdate> m_updates;
};
