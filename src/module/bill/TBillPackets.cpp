/*
 * Turns a bill's line lists into the two datasets sent to the host and reads a stored bill's two
 * packets back into lists. Each packet is described by a static table of fields, where each entry
 * names a field, its type, its text width and the line member or bill-level share it comes from.
 * BuildLines walks such a table with one visitor to write rows, and ReadLines walks it with
 * another to fill lines. TextWidth answers width questions from the same tables, so a box's limit
 * and the packet's field size come from the same entry.
 */
#include "TBillPackets.h"

#include "TBillState.h"

#include "platform/data/EPlatformError.h"

#include <variant>
#include <vector>

namespace {

using R = TPaymentRecord;
using TSource = std::variant<QString R::*, int R::*, double R::*, double TBillShares::*>;

// Size is a text width and is 0 for the numeric fields and for the names that are only read;
// Source says which member a row value comes from or goes to.
struct TPacketField {
    const char *Name;
    TFieldType Type;
    int Size;
    TSource Source;
};

constexpr TFieldType Text = TFieldType::String;
constexpr TFieldType Integer = TFieldType::Integer;
constexpr TFieldType Float = TFieldType::Float;

// The payment packet's fields in packet order; field index i of the dataset is entry i here, which
// BuildLines relies on when it sets values by position.
const QList<TPacketField> &PaymentFields()
{
    static const QList<TPacketField> fields = {
        {"f_djh", Text, 15, &R::f_djh},       {"f_dnxh", Integer, 0, &R::f_dnxh},  {"f_zdrq", Text, 10, &R::f_zdrq},
        {"f_zdrbm", Text, 8, &R::f_zdrbm},    {"f_zdrmc", Text, 12, &R::f_zdrmc},  {"f_bmbm", Text, 12, &R::f_bmbm},
        {"f_csbm", Text, 12, &R::f_csbm},     {"f_bz", Text, 50, &R::f_bz},        {"f_zffsbm", Text, 12, &R::f_zffsbm},
        {"f_zfje", Float, 0, &R::f_zfje},     {"f_zph", Text, 12, &R::f_zph},      {"f_czrbm", Text, 10, &R::f_czrbm},
        {"f_czrmc", Text, 20, &R::f_czrmc},   {"f_czsj", Text, 14, &R::f_czsj},
    };
    return fields;
}

// The bill-level shares f_hkye, f_qtje and f_qtze are written into every item row from the one
// TBillShares given, not from the lines.
const QList<TPacketField> &ItemFields()
{
    static const QList<TPacketField> fields = {
        {"f_djh", Text, 15, &R::f_djh},           {"f_dnxh", Integer, 0, &R::f_dnxh},
        {"f_zdrq", Text, 10, &R::f_zdrq},         {"f_zdrbm", Text, 8, &R::f_zdrbm},
        {"f_zdrmc", Text, 12, &R::f_zdrmc},       {"f_bmbm", Text, 12, &R::f_bmbm},
        {"f_csbm", Text, 12, &R::f_csbm},         {"f_bz", Text, 50, &R::f_bz},
        {"f_sfxmbm", Text, 12, &R::f_sfxmbm},     {"f_sfje", Float, 0, &R::f_sfje},
        {"f_hkye", Float, 0, &TBillShares::f_hkye}, {"f_qtje", Float, 0, &TBillShares::f_qtje},
        {"f_qtze", Float, 0, &TBillShares::f_qtze}, {"f_sfxmbz", Text, 255, &R::f_sfxmbz},
        {"f_ddh", Text, 20, &R::f_ddh},
    };
    return fields;
}

// Appended last only when the flag is sent, and read back as an optional name from a stored bill.
const TPacketField FlagField{"f_Flag", Text, 20, &R::f_Flag};

// Names the host adds to the packets of a stored bill.
const QList<TPacketField> &StoredPaymentExtras()
{
    static const QList<TPacketField> fields = {
        {"f_bmmc", Text, 0, &R::f_bmmc}, {"f_csmc", Text, 0, &R::f_csmc},     {"f_cszjf", Text, 0, &R::f_cszjf},
        {"f_sfbz", Text, 0, &R::f_sfbz}, {"f_zffsmc", Text, 0, &R::f_zffsmc}, FlagField,
    };
    return fields;
}

const QList<TPacketField> &StoredItemExtras()
{
    static const QList<TPacketField> fields = {
        {"f_bmmc", Text, 0, &R::f_bmmc}, {"f_csmc", Text, 0, &R::f_csmc},     {"f_cszjf", Text, 0, &R::f_cszjf},
        {"f_sfbz", Text, 0, &R::f_sfbz}, {"f_sfxmmc", Text, 0, &R::f_sfxmmc}, FlagField,
    };
    return fields;
}

// Visitor for BuildLines: line members come from the current line, share members from the
// bill-level shares.
struct TValueOf {
    const R &Line;
    const TBillShares &Shares;
    QVariant operator()(QString R::*member) const { return Line.*member; }
    QVariant operator()(int R::*member) const { return Line.*member; }
    QVariant operator()(double R::*member) const { return Line.*member; }
    QVariant operator()(double TBillShares::*member) const { return Shares.*member; }
};

// The table arrives by value, so appending FlagField changes only this copy and never the static
// list.
TDataSet BuildLines(QList<TPacketField> fields, const TPaymentRecords &lines, const TBillShares &shares,
                    TBillPackets::TFlag flag)
{
    if (flag == TBillPackets::TFlag::Sent)
        fields.append(FlagField);
    TDataSet dataSet;
    for (const TPacketField &field : fields)
        dataSet.AddField(QString::fromLatin1(field.Name), field.Type, field.Size);
    for (int k = 0; k < lines.Count(); ++k) {
        dataSet.Append();
        for (int i = 0; i < fields.size(); ++i) {
            const TSource &source = fields.at(i).Source;
            // f_dnxh is recognised by its member pointer and replaced by the list index, so lines
            // numbered 5, 9 and 2 go out as 0, 1 and 2.
            const bool lineNumber = std::holds_alternative<int R::*>(source) && std::get<int R::*>(source) == &R::f_dnxh;
            dataSet.Fields(i).SetValue(lineNumber ? QVariant(k) : std::visit(TValueOf{lines.Items(k), shares}, source));
        }
        dataSet.Post();
    }
    // Runs once after every row is posted, so the returned dataset holds all rows as data before
    // its packet is taken.
    dataSet.MergeChangeLog();
    return dataSet;
}

struct TStoreInto {
    R &Line;
    const TField &Field;
    void operator()(QString R::*member) const { Line.*member = Field.AsString(); }
    void operator()(int R::*member) const { Line.*member = int(Field.AsInteger()); }
    void operator()(double R::*member) const { Line.*member = Field.AsFloat(); }
    // Shares are bill-level values and have no place on a line, so reading them back writes
    // nothing.
    void operator()(double TBillShares::*) const {} // bill-level, not a line's
};

// Raises EDatabaseError for a required field the packet lacks, EConvertError for a value that
// does not convert.
void ReadLines(TDataSet &dataSet, const QList<TPacketField> &required, const QList<TPacketField> &optional,
               TPaymentRecords &lines)
{
    // Fields are resolved once before the row loop: a missing required name raises here before any
    // line is added, and a missing optional name simply has no column.
    std::vector<std::pair<TField, TSource>> columns;
    for (const TPacketField &field : required)
        columns.push_back({dataSet.FieldByName(QString::fromLatin1(field.Name)), field.Source});
    for (const TPacketField &field : optional) {
        if (const auto found = dataSet.FindField(QString::fromLatin1(field.Name)))
            columns.push_back({*found, field.Source});
    }
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        R &line = lines.Add();
        for (const auto &[field, source] : columns)
            std::visit(TStoreInto{line, field}, source);
    }
}

// Scans every payment row and keeps the last f_trbz that TBillState knows a caption for; rows
// whose value has no caption are skipped, and a packet without the field gives empty.
QString LastKnownState(TDataSet &payments)
{
    const auto state = payments.FindField(QStringLiteral("f_trbz"));
    if (!state)
        return {};
    QString last;
    for (payments.First(); !payments.Eof(); payments.Next()) {
        if (!TBillState::Caption(state->AsString()).isEmpty())
            last = state->AsString();
    }
    return last;
}

} // namespace

int TBillPackets::TextWidth(const QString &field)
{
    // Payment fields are searched before item fields; names both packets carry have the same width
    // in each, so the order does not change the answer.
    for (const QList<TPacketField> *fields : {&PaymentFields(), &ItemFields()}) {
        for (const TPacketField &candidate : *fields) {
            // Only text fields count, so asking for "F_ZFJE" in any case returns 0 while "F_BZ"
            // returns 50.
            if (candidate.Type == Text && field.compare(QLatin1String(candidate.Name), Qt::CaseInsensitive) == 0)
                return candidate.Size;
        }
    }
    return 0;
}

TDataSet TBillPackets::PaymentLines(const TPaymentRecords &payments, TFlag flag)
{
    return BuildLines(PaymentFields(), payments, TBillShares{}, flag);
}

TDataSet TBillPackets::ItemLines(const TPaymentRecords &items, const TBillShares &shares, TFlag flag)
{
    return BuildLines(ItemFields(), items, shares, flag);
}

Result<QString> TBillPackets::ReadStoredBill(const QVariant &paymentPacket, const QVariant &itemPacket,
                                             TPaymentRecords &payments, TPaymentRecords &items)
{
    auto paymentData = TDataSet::FromPacket(paymentPacket.toByteArray());
    if (!paymentData)
        return Failure(paymentData.Error());
    auto itemData = TDataSet::FromPacket(itemPacket.toByteArray());
    if (!itemData)
        return Failure(itemData.Error());
    // Both packets are read into local lists first; the caller's lists are touched only after both
    // reads succeeded, so a failure leaves them as they were.
    TPaymentRecords readPayments;
    TPaymentRecords readItems;
    try {
        ReadLines(*paymentData, PaymentFields(), StoredPaymentExtras(), readPayments);
        ReadLines(*itemData, ItemFields(), StoredItemExtras(), readItems);
    } catch (const EPlatformError &error) {
        return Failure(error.Message());
    }
    payments = std::move(readPayments);
    items = std::move(readItems);
    // The state is taken from the payment dataset after its rows were read, and LastKnownState
    // moves its cursor from the first row again.
    return LastKnownState(*paymentData);
}

TVoidAudit TBillPackets::ReadVoidAudit(const QVariant &paymentPacket)
{
    auto payments = TDataSet::FromPacket(paymentPacket.toByteArray());
    TVoidAudit audit;
    // An unreadable or empty packet gives an audit with every field empty rather than an error.
    if (!payments || payments->IsEmpty())
        return audit;
    payments->First();
    const auto text = [&](const char *name) {
        const std::optional<TField> field = payments->FindField(QString::fromLatin1(name));
        // A field the packet lacks reads as empty; present values lose surrounding spaces.
        return field ? field->AsString().trimmed() : QString();
    };
    audit.OperatorCode = text("f_zfrbm");
    audit.OperatorName = text("f_zfrmc");
    audit.Time = text("f_zfsj");
    return audit;
}
