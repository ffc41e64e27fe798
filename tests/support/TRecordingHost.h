#pragma once

#include "platform/win/IRudoDisp.h"
#include "platform/win/ZorvaHostContract.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// The host as the module sees it, in front of another host: keeps the text of every statement
// the module sends (QuerySql and QueryRecordset, in order) and which of them the host behind it
// failed, with the host's messages, and the arguments of every BillUpdate as the module sent
// them; statements containing a chosen text are refused with a message, as a host whose database
// rejects them would.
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
        m_failures.clear();
    }
    // "statement -> messages" of every statement the host behind failed (not those refused here).
    const QStringList &Failures() const { return m_failures; }

    TInvokeResult Invoke(qint32 dispId, QVariantList &args) override
    {
        if (dispId == DISPID_BillUpdate && args.size() == 3)
            m_updates.append({args.at(0).toInt(), args.at(1), args.at(2)});
        if (dispId != DISPID_QuerySql && dispId != DISPID_QueryRecordset)
            return m_host->Invoke(dispId, args);
        const QString statement = args.value(0).toString();
        m_statements.append(statement);
        if (!m_refused.isEmpty() && statement.contains(m_refused)) {
            args[1] = QStringList{QStringLiteral("数据库拒绝了语句")};
            return {true, false, {}};
        }
        const TInvokeResult result = m_host->Invoke(dispId, args);
        if (result.Dispatched && !result.Value.toBool())
            m_failures.append(statement + QStringLiteral(" -> ") + args.value(1).toStringList().join(u';'));
        return result;
    }

private:
    TRudoDispPtr m_host;
    QString m_refused;
    QStringList m_statements;
    QList<TUpdate> m_updates;
    QStringList m_failures;
};
