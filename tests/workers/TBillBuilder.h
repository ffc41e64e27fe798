#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A bill as the entry form sends it: the payment-line packet and the item packet of the
// documented fields, every row repeating the header.
class TBillBuilder {
public:
    TBillBuilder(QString customer, QString department = QStringLiteral("01"), QString date = QStringLiteral("20050315"));
    TBillBuilder &Item(const QString &code, double amount, const QString &order = {});
    TBillBuilder &Payment(const QString &mode, double amount, const QString &cheque = {});
    TBillBuilder &Number(const QString &number);
    TBillBuilder &Remark(const QString &remark);
    // The existing-line flag f_Flag of a modified bill: "1" on the first keptItems item lines
    // and the first keptPayments payment lines (the lines of the stored bill), "0" on the rest.
    TBillBuilder &WithFlags(int keptItems = 0, int keptPayments = 0);

    QByteArray Payments() const;
    QByteArray Items() const;

private:
    struct TLine {
        QString Code;
        double Amount;
        QString Extra;
    };
    QString m_number = QStringLiteral("0000000000");
    QString m_customer, m_department, m_date, m_remark;
    QList<TLine> m_items, m_payments;
    bool m_flags = false;
    int m_keptItems = 0;
    int m_keptPayments = 0;
};
