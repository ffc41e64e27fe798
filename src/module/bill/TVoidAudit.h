#pragma once

#include <QString>

// Who voided a bill and when, as the host keeps it with a void bill and hands it back in the
// payment packet of BillQuery kind 5 (f_zfrbm, f_zfrmc, f_zfsj). Empty for a bill that is not
// void and for a host that keeps no such record.
struct TVoidAudit {
    QString OperatorCode; // f_zfrbm
    QString OperatorName; // f_zfrmc
    QString Time;         // f_zfsj, yyyymmddhhnnss

    bool IsEmpty() const { return OperatorCode.isEmpty() && OperatorName.isEmpty() && Time.isEmpty(); }
    // "作废人：0001 张伟" and "作废时间：2005-03-15 10:30:00" on two lines; empty when IsEmpty.
    QString Text() const
    {
        if (IsEmpty())
            return {};
        QString time = Time;
        if (time.size() == 14)
            time = time.left(4) + u'-' + time.mid(4, 2) + u'-' + time.mid(6, 2) + u' ' + time.mid(8, 2) + u':'
                   + time.mid(10, 2) + u':' + time.mid(12, 2);
        return QStringLiteral("作废人：%1 %2\n作废时间：%3").arg(OperatorCode, OperatorName, time).trimmed();
    }
};
