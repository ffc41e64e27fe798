// The condition builder's filter text fed back into the dataset's filter: whatever the clerk
// types as values, the text built from the rows must parse, and select exactly the rows the rows
// say (a value, a list of values and ranges, joined by 并且 binding closer than 或者). A value
// for a number field that is no number may be refused when the filter is bound, and only such a
// value.
//
// Input: up to four rows separated by a zero byte; a row's first byte chooses its field (bits
// 0-1), its operator (bits 2-6, modulo 9) and the relation before it (bit 7: 或者), the rest is
// the value as UTF-8.
#include "FuzzCheck.h"

#include "module/query/TConditionBuilder.h"
#include "platform/data/NumberText.h"
#include "platform/data/TDataSet.h"
#include "platform/data/TFilterEvaluator.h"
#include "platform/data/TFilterExpression.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Op = TConditionBuilder::TOperator;

const TDataSet &Rows()
{
    static const TDataSet rows = [] {
        TDataSet ds;
        const struct {
            const char *Name, *Label;
            TFieldType Type;
        } fields[] = {{"f_Bmbm", "部门编码", TFieldType::String},
                      {"f_Csmc", "客户名称", TFieldType::String},
                      {"f_Dnxh", "单内序号", TFieldType::Integer},
                      {"f_Zfje", "含税金额", TFieldType::Float}};
        for (const auto &f : fields)
            ds.AddField(QString::fromUtf8(f.Name), f.Type).DisplayLabel = QString::fromUtf8(f.Label);
        const QVariant null;
        const QList<QVariantList> values = {
            {"01", QStringLiteral("华联超市"), 1, 100.0},
            {"01;02", "O'Brien", 2, 250.5},
            {"0101", "huaLian 50%", -3, 0.1 + 0.2},
            {"02|03", "50!%", null, null},
            {null, "", 0, -5.0},
            {"x_y", "a!b", 12345, 1e15},
            {" 01", "HUALIAN", 7, 100.00000000001},
        };
        for (const QVariantList &row : values)
            ds.AppendRecord(row.constData(), int(row.size()));
        ds.EndLoad();
        return ds;
    }();
    return rows;
}

struct TRow {
    int Field = 0;
    int Operator = 0;
    bool Or = false;
    QString Value;
};

int Order(const QString &a, const QString &b)
{
    const int order = QString::compare(a.toCaseFolded(), b.toCaseFolded(), Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int Order(double a, double b)
{
    if (std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}))
        return 0;
    return a < b ? -1 : 1;
}

bool Holds(int op, int order)
{
    switch (op) {
    case Op::opEqual:
        return order == 0;
    case Op::opGreater:
        return order > 0;
    case Op::opGreaterEqual:
        return order >= 0;
    case Op::opLess:
        return order < 0;
    case Op::opLessEqual:
        return order <= 0;
    case Op::opNotEqual:
        return order != 0;
    default:
        return false;
    }
}

// What one row of the condition means for one row of the dataset. Refused: a value compared
// with a number field is no number.
class TMeaning {
public:
    TMeaning(const TDataSet &ds, int row, int field) : m_type(ds.FieldDef(field).DataType), m_value(ds.Value(row, field)) {}

    bool Refused = false;

    bool Of(int op, const QString &typed)
    {
        QString normalized = typed;
        normalized.replace(QChar(0xFF1B), QLatin1Char(';'));
        if (!typed.contains(QLatin1Char(';')) && !typed.contains(QChar(0xFF1B)) && !typed.contains(QLatin1Char('|')))
            return Single(op, typed);
        const bool negated = op == Op::opNotEqual || op == Op::opNotContains;
        const int positive = op == Op::opNotEqual ? Op::opEqual : (op == Op::opNotContains ? Op::opContains : op);
        bool any = false;
        bool tested = false;
        for (const QString &raw : normalized.split(QLatin1Char(';'))) {
            const QString piece = raw.trimmed();
            if (piece.isEmpty())
                continue;
            const qsizetype bar = piece.indexOf(QLatin1Char('|'));
            if (bar < 0) {
                tested = true;
                any = Single(positive, piece) || any;
                continue;
            }
            const QString low = piece.left(bar).trimmed();
            const QString high = piece.mid(bar + 1).trimmed();
            if (low.isEmpty() && high.isEmpty())
                continue;
            tested = true;
            bool within = true;
            if (!low.isEmpty())
                within = Single(Op::opGreaterEqual, low) && within;
            if (!high.isEmpty())
                within = Single(Op::opLessEqual, high) && within;
            any = within || any;
        }
        if (!tested)
            return Single(op, typed);
        return negated ? !any : any;
    }

private:
    bool Single(int op, const QString &typed)
    {
        const bool like = op == Op::opContains || op == Op::opNotContains || op == Op::opStartsWith;
        if (m_type == TFieldType::String) {
            const QString text = m_value.isNull() ? QString() : m_value.toString();
            return like ? Like(op, text, typed) : Holds(op, Order(text, typed));
        }
        std::optional<double> number;
        if (!like) {
            number = TryStrToFloat(typed);
            if (!number) {
                Refused = true;
                return false;
            }
        }
        if (m_value.isNull())
            return false;
        if (like) {
            const QString text = m_type == TFieldType::Integer ? QString::number(m_value.toLongLong()) : FloatToStr(m_value.toDouble());
            return Like(op, text, typed);
        }
        return Holds(op, Order(m_value.toDouble(), *number));
    }

    static bool Like(int op, const QString &text, const QString &typed)
    {
        // (A null QString begins with and holds nothing, not even the empty text.)
        const QString folded = QLatin1String("") + text.toCaseFolded();
        const QString part = QLatin1String("") + typed.toCaseFolded();
        if (op == Op::opStartsWith)
            return folded.startsWith(part);
        return folded.contains(part) == (op == Op::opContains);
    }

    TFieldType m_type;
    QVariant m_value;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> chunks = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    const TDataSet &ds = Rows();
    QList<TRow> rows;
    TConditionRows conditionRows;
    for (const QByteArray &chunk : chunks) {
        if (chunk.isEmpty() || rows.size() == 4)
            break;
        const quint8 choice = quint8(chunk.at(0));
        TRow row{choice & 3, (choice >> 2) % 9, (choice & 0x80) != 0, QString::fromUtf8(chunk.mid(1))};
        if (!conditionRows.isEmpty())
            conditionRows << TConditionRow::Joint(row.Or ? QStringLiteral("或者") : QStringLiteral("并且"));
        conditionRows << TConditionRow::Expression(TConditionBuilder::Label(ds.FieldDef(row.Field)),
                                                   TConditionBuilder::OperatorTexts().at(row.Operator), row.Value);
        rows << row;
    }
    if (rows.isEmpty())
        return 0;

    const Result<QString> text = TConditionBuilder(ds.FieldDefs(), true).Build(conditionRows);
    FUZZ_CHECK(text, text.Error());
    // The grid hands the dataset the text trimmed.
    const auto parsed = TFilterExpression::Parse(text->trimmed());
    FUZZ_CHECK(parsed, QStringLiteral("the builder wrote a filter that does not parse: ") + (parsed ? QString() : parsed.Error())
                           + u'\n' + *text);
    const auto bound = TFilterEvaluator::Bind(*parsed, ds);

    bool refusable = false;
    QList<bool> expected;
    for (int r = 0; r < ds.StoredRecordCount(); ++r) {
        // 并且 binds closer than 或者: any group of rows joined by 并且 that holds as a whole.
        bool any = false;
        bool group = true;
        for (int i = 0; i < rows.size(); ++i) {
            if (i > 0 && rows.at(i).Or) {
                any = any || group;
                group = true;
            }
            TMeaning meaning(ds, r, rows.at(i).Field);
            group = meaning.Of(rows.at(i).Operator, rows.at(i).Value) && group;
            refusable = refusable || meaning.Refused;
        }
        expected << (any || group);
    }
    if (!bound) {
        FUZZ_CHECK(refusable, QStringLiteral("a filter refused though every value suits its field: ") + bound.Error() + u'\n' + *text);
        return 0;
    }
    FUZZ_CHECK(!refusable, QStringLiteral("a value that is no number was taken for a number field:\n") + *text);
    for (int r = 0; r < ds.StoredRecordCount(); ++r)
        FUZZ_CHECK(bound->Matches(r) == expected.at(r),
                   QStringLiteral("row %1 %2 the filter:\n").arg(r).arg(expected.at(r) ? "should pass" : "should not pass") + *text);
    return 0;
}
