/*
 * Collects a bill's header, item lines and payment lines, then serialises them as two TDataSet
 * packets whose rows each repeat the header fields. The setters return *this so calls can be
 * chained. Payments and Items build a new data set on every call, so they can be called again
 * after more lines are added.
 */
#include "TBillBuilder.h"

#include "platform/data/TDataSet.h"

TBillBuilder::TBillBuilder(QString customer, QString department, QString date)
    : m_customer(std::move(customer)), m_department(std::move(department)), m_date(std::move(date))
{
}

// order is kept as Extra and becomes the item's f_ddh.
TBillBuilder &TBillBuilder::Item(const QString &code, double amount, const QString &order)
{
    m_items.append({code, amount, order});
    return *this;
}

// cheque is kept as Extra and becomes the payment's f_zph.
TBillBuilder &TBillBuilder::Payment(const QString &mode, double amount, const QString &cheque)
{
    m_payments.append({mode, amount, cheque});
    return *this;
}

TBillBuilder &TBillBuilder::Number(const QString &number)
{
    m_number = number;
    return *this;
}

TBillBuilder &TBillBuilder::Remark(const QString &remark)
{
    m_remark = remark;
    return *this;
}

// Setting m_flags adds the f_Flag column to both packets. Without it, the last entry of each value
// list is never written.
TBillBuilder &TBillBuilder::WithFlags(int keptItems, int keptPayments)
{
    m_flags = true;
    m_keptItems = keptItems;
    m_keptPayments = keptPayments;
    return *this;
}

namespace {

QString Flag(bool kept)
{
    return kept ? QStringLiteral("1") : QStringLiteral("0");
}

// These eight fields match the first eight entries of both value lists; adding a field here shifts
// every value after it.
TDataSet HeaderFields()
{
    TDataSet ds;
    ds.AddField(QStringLiteral("f_djh"), TFieldType::String, 15);
    ds.AddField(QStringLiteral("f_dnxh"), TFieldType::Integer);
    ds.AddField(QStringLiteral("f_zdrq"), TFieldType::String, 10);
    ds.AddField(QStringLiteral("f_zdrbm"), TFieldType::String, 8);
    ds.AddField(QStringLiteral("f_zdrmc"), TFieldType::String, 12);
    ds.AddField(QStringLiteral("f_bmbm"), TFieldType::String, 12);
    ds.AddField(QStringLiteral("f_csbm"), TFieldType::String, 12);
    ds.AddField(QStringLiteral("f_bz"), TFieldType::String, 50);
    return ds;
}

} // namespace

QByteArray TBillBuilder::Payments() const
{
    TDataSet ds = HeaderFields();
    ds.AddField(QStringLiteral("f_zffsbm"), TFieldType::String, 12);
    ds.AddField(QStringLiteral("f_zfje"), TFieldType::Float);
    ds.AddField(QStringLiteral("f_zph"), TFieldType::String, 12);
    ds.AddField(QStringLiteral("f_czrbm"), TFieldType::String, 10);
    ds.AddField(QStringLiteral("f_czrmc"), TFieldType::String, 20);
    ds.AddField(QStringLiteral("f_czsj"), TFieldType::String, 14);
    // The value list has 15 entries. Without f_Flag there are 14 fields, and the loop up to
    // FieldCount writes only the first 14.
    if (m_flags)
        ds.AddField(QStringLiteral("f_Flag"), TFieldType::String, 20);
    for (int k = 0; k < m_payments.size(); ++k) {
        ds.Append();
        const QVariantList values{m_number, k, m_date, QStringLiteral("0001"), QStringLiteral("张伟"), m_department,
                                  m_customer, m_remark, m_payments.at(k).Code, m_payments.at(k).Amount,
                                  m_payments.at(k).Extra, QStringLiteral("0001"), QStringLiteral("张伟"),
                                  m_date + QStringLiteral("103000"), Flag(k < m_keptPayments)};
        for (int f = 0; f < ds.FieldCount(); ++f)
            ds.Fields(f).SetValue(values.at(f));
        ds.Post();
    }
    // The packet's bytes, as the host's BillUpdate takes them.
    return ds.Data();
}

QByteArray TBillBuilder::Items() const
{
    TDataSet ds = HeaderFields();
    ds.AddField(QStringLiteral("f_sfxmbm"), TFieldType::String, 12);
    ds.AddField(QStringLiteral("f_sfje"), TFieldType::Float);
    ds.AddField(QStringLiteral("f_hkye"), TFieldType::Float);
    ds.AddField(QStringLiteral("f_qtje"), TFieldType::Float);
    ds.AddField(QStringLiteral("f_qtze"), TFieldType::Float);
    ds.AddField(QStringLiteral("f_sfxmbz"), TFieldType::String, 255);
    ds.AddField(QStringLiteral("f_ddh"), TFieldType::String, 20);
    if (m_flags)
        ds.AddField(QStringLiteral("f_Flag"), TFieldType::String, 20);
    // Every row repeats the same totals. For items of 10, 20 and 30, f_hkye is 10 (the first
    // amount), and f_qtje and f_qtze are both 50 (total 60 minus 10).
    double total = 0;
    for (const TLine &line : m_items)
        total += line.Amount;
    const double first = m_items.isEmpty() ? 0 : m_items.first().Amount;
    for (int k = 0; k < m_items.size(); ++k) {
        ds.Append();
        // These are 16 entries against 15 fields, or 16 with f_Flag; f_sfxmbz is always empty.
        const QVariantList values{m_number, k, m_date, QStringLiteral("0001"), QStringLiteral("张伟"), m_department,
                                  m_customer, m_remark, m_items.at(k).Code, m_items.at(k).Amount, first,
                                  total - first, total - first, QString(), m_items.at(k).Extra, Flag(k < m_keptItems)};
        for (int f = 0; f < ds.FieldCount(); ++f)
            ds.Fields(f).SetValue(values.at(f));
        ds.Post();
    }
    return ds.Data();
}
