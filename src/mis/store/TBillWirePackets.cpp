/*
 * Converts an advance-receipt bill between TBillRecord and the two data packets a client
 * exchanges: one of payment rows and one of receivable-item rows, each row repeating the bill's
 * header fields. Read opens both packets and checks their required fields. It takes the header
 * from the first payment row and requires every row of both packets to carry the same department
 * and customer, then builds the lines. A line flagged "1" in f_Flag is recorded by its index in
 * KeptPayments or KeptItems. PaymentPacket and ItemPacket go the other way, writing one row per
 * line with the header and f_dnxh set to the line's index.
 */
#include "TBillWirePackets.h"

#include "platform/data/EPlatformError.h"
#include "platform/data/TDataSet.h"

#include <QRegularExpression>

namespace {

// A packet column: name, field type and width; the Integer and Float fields in these tables have
// width 0.
struct TWireField {
    const char *Name;
    TFieldType Type;
    int Size;
};

// Header fields every row of both packets repeats, with their widths.
constexpr TWireField HeaderFields[] = {
    {"f_djh", TFieldType::String, 15},  {"f_dnxh", TFieldType::Integer, 0}, {"f_zdrq", TFieldType::String, 10},
    {"f_zdrbm", TFieldType::String, 8}, {"f_zdrmc", TFieldType::String, 12}, {"f_bmbm", TFieldType::String, 12},
    {"f_csbm", TFieldType::String, 12}, {"f_bz", TFieldType::String, 50},
};
// Added after HeaderFields, so a payment packet carries the bill's state (f_trbz), its voider
// fields and the looked-up names as well as the payment columns.
constexpr TWireField PaymentFields[] = {
    {"f_zffsbm", TFieldType::String, 12}, {"f_zfje", TFieldType::Float, 0},   {"f_zph", TFieldType::String, 12},
    {"f_czrbm", TFieldType::String, 10},  {"f_czrmc", TFieldType::String, 20}, {"f_czsj", TFieldType::String, 14},
    {"f_trbz", TFieldType::String, 2},    {"f_bmmc", TFieldType::String, 30},  {"f_csmc", TFieldType::String, 40},
    {"f_cszjf", TFieldType::String, 20},  {"f_sfbz", TFieldType::String, 5},   {"f_zffsmc", TFieldType::String, 30},
    {"f_zfrbm", TFieldType::String, 10},  {"f_zfrmc", TFieldType::String, 20}, {"f_zfsj", TFieldType::String, 14},
};
// Unlike PaymentFields, there are no f_trbz or voider columns, so an item packet does not carry
// the bill's state.
constexpr TWireField ItemFields[] = {
    {"f_sfxmbm", TFieldType::String, 12}, {"f_sfje", TFieldType::Float, 0},    {"f_hkye", TFieldType::Float, 0},
    {"f_qtje", TFieldType::Float, 0},     {"f_qtze", TFieldType::Float, 0},    {"f_sfxmbz", TFieldType::String, 255},
    {"f_ddh", TFieldType::String, 20},    {"f_bmmc", TFieldType::String, 30},  {"f_csmc", TFieldType::String, 40},
    {"f_cszjf", TFieldType::String, 20},  {"f_sfbz", TFieldType::String, 5},   {"f_sfxmmc", TFieldType::String, 30},
};

// N is deduced from the array, and columns are added in table order.
template <size_t N>
void AddFields(TDataSet &dataSet, const TWireField (&fields)[N])
{
    for (const TWireField &field : fields)
        dataSet.AddField(QString::fromLatin1(field.Name), field.Type, field.Size);
}

// Fills the current row, so it must follow Append. f_bmmc, f_csmc, f_cszjf and f_sfbz are not in
// HeaderFields, but both PaymentFields and ItemFields define them, so FieldByName finds them in
// either packet.
void SetHeader(TDataSet &ds, const TBillRecord &bill, int line)
{
    ds.FieldByName(QStringLiteral("f_djh")).SetValue(bill.f_djh);
    ds.FieldByName(QStringLiteral("f_dnxh")).SetValue(line);
    ds.FieldByName(QStringLiteral("f_zdrq")).SetValue(bill.f_zdrq);
    ds.FieldByName(QStringLiteral("f_zdrbm")).SetValue(bill.f_zdrbm);
    ds.FieldByName(QStringLiteral("f_zdrmc")).SetValue(bill.f_zdrmc);
    ds.FieldByName(QStringLiteral("f_bmbm")).SetValue(bill.f_bmbm);
    ds.FieldByName(QStringLiteral("f_csbm")).SetValue(bill.f_csbm);
    ds.FieldByName(QStringLiteral("f_bz")).SetValue(bill.f_bz);
    ds.FieldByName(QStringLiteral("f_bmmc")).SetValue(bill.f_bmmc);
    ds.FieldByName(QStringLiteral("f_csmc")).SetValue(bill.f_csmc);
    ds.FieldByName(QStringLiteral("f_cszjf")).SetValue(bill.f_cszjf);
    ds.FieldByName(QStringLiteral("f_sfbz")).SetValue(bill.f_sfbz);
}

// A packet as sent, checked for the fields the store needs.
class TPacketRows {
public:
    // Checks in order: a byte array, readable as a packet, at least one row, then every required
    // field. required is taken by value, so adding f_bmbm and f_csbm here leaves the caller's list
    // unchanged. Each message names the packet through what.
    static Result<TPacketRows> Open(const QVariant &value, const QString &what, QStringList required)
    {
        if (value.typeId() != QMetaType::QByteArray)
            return Failure(QStringLiteral("%1不是数据包，不能保存！").arg(what));
        auto dataSet = TDataSet::FromPacket(value.toByteArray());
        if (!dataSet)
            return Failure(QStringLiteral("%1数据包无法读取：%2").arg(what, dataSet.Error()));
        if (dataSet->IsEmpty())
            return Failure(QStringLiteral("%1为空，不能保存！").arg(what));
        required << QStringLiteral("f_bmbm") << QStringLiteral("f_csbm");
        for (const QString &field : required) {
            if (dataSet->IndexOfField(field) < 0)
                return Failure(QStringLiteral("%1数据包缺少字段 %2，不能保存！").arg(what, field));
        }
        return TPacketRows(std::move(*dataSet));
    }

    TDataSet &Data() { return m_data; }
    // Reads the current row; a column the packet lacks reads as an empty string, which is how an
    // absent f_djh or f_Flag is treated.
    QString Text(const char *field)
    {
        auto found = m_data.FindField(QString::fromLatin1(field));
        return found ? found->AsString() : QString();
    }
    // nullopt for a missing column or a null value, so a caller can tell "no amount" from an
    // amount of 0.
    std::optional<double> Amount(const char *field)
    {
        auto found = m_data.FindField(QString::fromLatin1(field));
        if (!found || found->IsNull())
            return std::nullopt;
        return found->AsFloat();
    }

private:
    explicit TPacketRows(TDataSet data) : m_data(std::move(data)) {}
    TDataSet m_data;
};

// f_Flag of a line that a modified bill keeps from the stored bill.
const QString KeptLine = QStringLiteral("1");

// Compares the current row, trimmed, with the bill's department and customer, which were
// themselves trimmed from the first payment row.
Result<void> CheckSameParty(TPacketRows &rows, const TBillRecord &bill)
{
    if (rows.Text("f_bmbm").trimmed() != bill.f_bmbm || rows.Text("f_csbm").trimmed() != bill.f_csbm)
        return Failure(QStringLiteral("单据各行的部门或客户不一致，不能保存！"));
    return Success();
}

Result<TBillRecord> ReadBill(const QVariant &paymentPacket, const QVariant &itemPacket)
{
    const QString paymentsName = QStringLiteral("收款明细");
    const QString itemsName = QStringLiteral("应收项目");
    auto payments = TPacketRows::Open(paymentPacket, paymentsName,
                                      {QStringLiteral("f_zdrq"), QStringLiteral("f_zffsbm"), QStringLiteral("f_zfje")});
    if (!payments)
        return Failure(payments.Error());
    auto items = TPacketRows::Open(itemPacket, itemsName, {QStringLiteral("f_sfxmbm"), QStringLiteral("f_sfje")});
    if (!items)
        return Failure(items.Error());

    // The header comes from the first payment row only. f_djh may be empty, since SaveNew ignores
    // it. Maker code, maker name and remark are kept untrimmed.
    TBillRecord bill;
    TDataSet &pay = payments->Data();
    pay.First();
    bill.f_djh = payments->Text("f_djh").trimmed();
    bill.f_bmbm = payments->Text("f_bmbm").trimmed();
    bill.f_csbm = payments->Text("f_csbm").trimmed();
    bill.f_zdrq = payments->Text("f_zdrq").trimmed();
    bill.f_zdrbm = payments->Text("f_zdrbm");
    bill.f_zdrmc = payments->Text("f_zdrmc");
    bill.f_bz = payments->Text("f_bz");
    if (bill.f_bmbm.isEmpty())
        return Failure(QStringLiteral("单据没有部门编码，不能保存！"));
    if (bill.f_csbm.isEmpty())
        return Failure(QStringLiteral("单据没有客户编码，不能保存！"));
    // Only the form is checked, exactly eight digits, so a value such as "99999999" passes while
    // one with separators fails.
    static const QRegularExpression date(QStringLiteral("^\\d{8}$"));
    if (!date.match(bill.f_zdrq).hasMatch())
        return Failure(QStringLiteral("单据的制单日期“%1”不合法，不能保存！").arg(bill.f_zdrq));

    // The first row is checked against itself, which always passes. RecNo in the message gives the
    // failing row's position to the user.
    for (pay.First(); !pay.Eof(); pay.Next()) {
        if (auto same = CheckSameParty(*payments, bill); !same)
            return Failure(same.Error());
        TBillRecord::TPayment line;
        line.f_zffsbm = payments->Text("f_zffsbm").trimmed();
        const auto amount = payments->Amount("f_zfje");
        if (line.f_zffsbm.isEmpty() || !amount)
            return Failure(QStringLiteral("收款明细第%1行没有支付方式或金额，不能保存！").arg(pay.RecNo()));
        line.f_zfje = *amount;
        line.f_zph = payments->Text("f_zph");
        line.f_czrbm = payments->Text("f_czrbm");
        line.f_czrmc = payments->Text("f_czrmc");
        line.f_czsj = payments->Text("f_czsj");
        if (payments->Text("f_Flag").trimmed() == KeptLine)
            bill.KeptPayments.append(int(bill.Payments.size()));
        bill.Payments.append(line);
    }
    TDataSet &its = items->Data();
    for (its.First(); !its.Eof(); its.Next()) {
        if (auto same = CheckSameParty(*items, bill); !same)
            return Failure(same.Error());
        TBillRecord::TItem line;
        line.f_sfxmbm = items->Text("f_sfxmbm").trimmed();
        if (line.f_sfxmbm.isEmpty())
            return Failure(QStringLiteral("应收项目第%1行没有收付项目，不能保存！").arg(its.RecNo()));
        // Unlike payments, an item without an amount is not refused: missing or null amounts
        // become 0.
        line.f_sfje = items->Amount("f_sfje").value_or(0);
        line.f_hkye = items->Amount("f_hkye").value_or(0);
        line.f_qtje = items->Amount("f_qtje").value_or(0);
        line.f_qtze = items->Amount("f_qtze").value_or(0);
        line.f_sfxmbz = items->Text("f_sfxmbz");
        line.f_ddh = items->Text("f_ddh").trimmed();
        if (items->Text("f_Flag").trimmed() == KeptLine)
            bill.KeptItems.append(int(bill.Items.size()));
        bill.Items.append(line);
    }
    return bill;
}

} // namespace

// Any EPlatformError raised while reading either packet becomes a failure carrying its message, so
// callers get a Result and never an exception.
Result<TBillRecord> TBillWirePackets::Read(const QVariant &payments, const QVariant &items)
{
    try {
        return ReadBill(payments, items);
    } catch (const EPlatformError &error) {
        return Failure(QStringLiteral("单据数据包有误：%1").arg(error.Message()));
    }
}

// One row per payment in line order, with f_dnxh matching the stored line order. The state and
// voider fields are repeated on every row. A bill without payments yields a packet with the
// columns and no rows.
QByteArray TBillWirePackets::PaymentPacket(const TBillRecord &bill)
{
    TDataSet ds;
    AddFields(ds, HeaderFields);
    AddFields(ds, PaymentFields);
    for (int line = 0; line < bill.Payments.size(); ++line) {
        const TBillRecord::TPayment &payment = bill.Payments.at(line);
        ds.Append();
        SetHeader(ds, bill, line);
        ds.FieldByName(QStringLiteral("f_zffsbm")).SetValue(payment.f_zffsbm);
        ds.FieldByName(QStringLiteral("f_zffsmc")).SetValue(payment.f_zffsmc);
        ds.FieldByName(QStringLiteral("f_zfje")).SetValue(payment.f_zfje);
        ds.FieldByName(QStringLiteral("f_zph")).SetValue(payment.f_zph);
        ds.FieldByName(QStringLiteral("f_czrbm")).SetValue(payment.f_czrbm);
        ds.FieldByName(QStringLiteral("f_czrmc")).SetValue(payment.f_czrmc);
        ds.FieldByName(QStringLiteral("f_czsj")).SetValue(payment.f_czsj);
        ds.FieldByName(QStringLiteral("f_trbz")).SetValue(bill.f_trbz);
        ds.FieldByName(QStringLiteral("f_zfrbm")).SetValue(bill.f_zfrbm);
        ds.FieldByName(QStringLiteral("f_zfrmc")).SetValue(bill.f_zfrmc);
        ds.FieldByName(QStringLiteral("f_zfsj")).SetValue(bill.f_zfsj);
        ds.Post();
    }
    return ds.Data();
}

// Built like PaymentPacket, from HeaderFields and ItemFields, with one row per item and f_dnxh as
// its index.
QByteArray TBillWirePackets::ItemPacket(const TBillRecord &bill)
{
    TDataSet ds;
    AddFields(ds, HeaderFields);
    AddFields(ds, ItemFields);
    for (int line = 0; line < bill.Items.size(); ++line) {
        const TBillRecord::TItem &item = bill.Items.at(line);
        ds.Append();
        SetHeader(ds, bill, line);
        ds.FieldByName(QStringLiteral("f_sfxmbm")).SetValue(item.f_sfxmbm);
        ds.FieldByName(QStringLiteral("f_sfxmmc")).SetValue(item.f_sfxmmc);
        ds.FieldByName(QStringLiteral("f_sfje")).SetValue(item.f_sfje);
        ds.FieldByName(QStringLiteral("f_hkye")).SetValue(item.f_hkye);
        ds.FieldByName(QStringLiteral("f_qtje")).SetValue(item.f_qtje);
        ds.FieldByName(QStringLiteral("f_qtze")).SetValue(item.f_qtze);
        ds.FieldByName(QStringLiteral("f_sfxmbz")).SetValue(item.f_sfxmbz);
        ds.FieldByName(QStringLiteral("f_ddh")).SetValue(item.f_ddh);
        ds.Post();
    }
    return ds.Data();
}
