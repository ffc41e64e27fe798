/*
 * Binds a parsed TFilterExpression to a dataset's columns and tests stored rows against it.
 * TBinder compiles the expression's nodes into flat lists of steps (All, Any, Not, Leaf) and
 * leaves. Each leaf holds a column pointer and its comparison value already converted to the
 * field's type, and TState::Eval walks the steps for one row. Text leaves work out the outcome for
 * every dictionary code when they are bound, so most text tests are a table lookup. Binding fails
 * with a positioned message when a field is unknown or a value does not fit its field's type; an
 * empty expression matches every row.
 */
#include "TFilterEvaluator.h"

#include "NumberText.h"
#include "TDataColumn_p.h"
#include "TDataSet.h"
#include "TextCompare_p.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

using TNode = TFilterExpression::TNode;
using TNodeKind = TFilterExpression::TNodeKind;
using TCompare = TFilterExpression::TCompare;

QString Message(int position, const QString &what)
{
    // Builds the error text around the character position the parser recorded for the field or
    // value.
    return QStringLiteral("过滤条件第 %1 个字符处%2。").arg(position).arg(what);
}

int CompareNumbers(double a, double b)
{
    // The tolerance is relative, 1e-9 of the larger magnitude but never below 1e-9. So 0.1 + 0.2
    // equals 0.3, and 1e12 equals 1e12 + 100, because the tolerance there is 1000.
    const double tolerance = 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
    if (std::fabs(a - b) <= tolerance)
        return 0;
    return a < b ? -1 : 1;
}

std::optional<double> DateLiteral(const QString &text)
{
    for (const QString &format : {QStringLiteral("yyyy-MM-dd hh:mm:ss"), QStringLiteral("yyyy-MM-dd"),
                                  QStringLiteral("yyyyMMdd")}) {
        // The text is trimmed and tried in three formats in turn. The result is in milliseconds
        // since the epoch, the same scale NumberText reads from DateTime columns.
        const QDateTime value = QDateTime::fromString(text.trimmed(), format);
        if (value.isValid())
            return double(value.toMSecsSinceEpoch());
    }
    return std::nullopt;
}

std::optional<double> BooleanLiteral(const QString &text)
{
    const QString word = text.trimmed();
    // Words are matched without regard to case. Any other text yields no value, and binding then
    // fails.
    for (const char *yes : {"true", "t", "yes", "y", "1"})
        if (word.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return 1.0;
    for (const char *no : {"false", "f", "no", "n", "0"})
        if (word.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return 0.0;
    return std::nullopt;
}

QString FieldTypeName(TFieldType type)
{
    // Used only in binding errors; Integer and Float share one name.
    switch (type) {
    case TFieldType::Integer:
    case TFieldType::Float:
        return QStringLiteral("数值");
    case TFieldType::DateTime:
        return QStringLiteral("日期");
    case TFieldType::Boolean:
        return QStringLiteral("逻辑值");
    case TFieldType::String:
        break;
    }
    return QStringLiteral("文字");
}

// One comparison of a field with a value.
struct TLeaf {
    const TDataColumn *Column = nullptr;
    TFieldType Type = TFieldType::String;
    bool Like = false;
    bool Negated = false;
    TCompare Operator = TCompare::Equal;
    QString Text;   // text fields and LIKE patterns
    QChar Escape;   // LIKE: the pattern's escape character, if any
    double Number = 0; // number, date and Boolean fields
    QList<qint8> ByCode; // text fields: the outcome per dictionary code, worked out at binding

    bool TestText(QStringView value) const
    {
        // Negated is applied only to LIKE. Other comparisons are case-insensitive and are judged
        // by Holds on the compare result.
        if (Like)
            return TextCompare::Like(value, Text, Escape) != Negated;
        return TFilterExpression::Holds(Operator, TextCompare::CompareNoCase(value, Text));
    }

    QString NumberText(qsizetype row) const
    {
        // A LIKE on a non-text field matches the value's text. An integer 1234 matches '12%',
        // Booleans read True or False and dates use the same format as DateLiteral's first.
        const double value = Column->Number(row);
        switch (Type) {
        case TFieldType::Integer:
            return QString::number(qint64(value));
        case TFieldType::Boolean:
            return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
        case TFieldType::DateTime:
            return QDateTime::fromMSecsSinceEpoch(qint64(value)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        default:
            return FloatToStr(value);
        }
    }

    bool Test(qsizetype row) const
    {
        if (Type == TFieldType::String) {
            const quint32 code = Column->Code(row);
            // A code past the table belongs to a text added after binding, so its text is tested
            // directly.
            if (code < quint32(ByCode.size()))
                return ByCode.at(code) != 0;
            return TestText(Column->Dictionary().Text(code));
        }
        // A null in a number, date or Boolean field fails every leaf, even a negated LIKE.
        if (Column->IsNull(row))
            return false;
        if (Like)
            return TextCompare::Like(NumberText(row), Text, Escape) != Negated;
        return TFilterExpression::Holds(Operator, CompareNumbers(Column->Number(row), Number));
    }
};

// Children index into Steps and Leaf into Leaves; a Not step has exactly one child.
struct TStep {
    enum class TKind { All, Any, Not, Leaf };
    TKind Kind = TKind::Leaf;
    QList<int> Children;
    int Leaf = -1;
};

} // namespace

struct TFilterEvaluator::TState {
    QList<TLeaf> Leaves;
    QList<TStep> Steps;
    int Root = -1;

    bool Eval(int step, qsizetype row) const
    {
        const TStep &s = Steps.at(step);
        // All stops at the first false child and Any at the first true one. Recursion depth
        // follows the nesting of different operators and NOT, not the length of a chain.
        switch (s.Kind) {
        case TStep::TKind::Leaf:
            return Leaves.at(s.Leaf).Test(row);
        case TStep::TKind::Not:
            return !Eval(s.Children.at(0), row);
        case TStep::TKind::All:
            for (const int child : s.Children)
                if (!Eval(child, row))
                    return false;
            return true;
        case TStep::TKind::Any:
            for (const int child : s.Children)
                if (Eval(child, row))
                    return true;
            return false;
        }
        return false;
    }
};

namespace {

class TBinder {
public:
    TBinder(const TFilterExpression &expression, const TDataSet &dataSet, TFilterEvaluator::TState &state)
        : m_expression(expression), m_dataSet(dataSet), m_state(state)
    {
    }

    // The step for node; -1 with Error() set when a field or value does not fit.
    int Compile(int node)
    {
        const TNode &n = m_expression.Node(node);
        // A chain like a AND b AND c arrives as And(And(a, b), c). The walk down Left collects c,
        // then b, then stops at a, and the reverse gives a, b, c. A child using the same operator
        // on the Right side is compiled as a separate child step.
        if (n.Kind == TNodeKind::And || n.Kind == TNodeKind::Or) {
            // A chain of the same operator becomes one step, walked without recursion along the
            // chain, so a long chain of conditions costs no stack depth.
            QList<int> operands;
            int at = node;
            while (m_expression.Node(at).Kind == n.Kind) {
                operands.append(m_expression.Node(at).Right);
                at = m_expression.Node(at).Left;
            }
            operands.append(at);
            std::reverse(operands.begin(), operands.end());
            TStep step;
            step.Kind = n.Kind == TNodeKind::And ? TStep::TKind::All : TStep::TKind::Any;
            for (const int operand : std::as_const(operands)) {
                const int child = Compile(operand);
                // The first operand that fails abandons the whole compile, keeping that operand's
                // message. Children are added before their parent, so the root step is always
                // added last.
                if (child < 0)
                    return -1;
                step.Children.append(child);
            }
            return Add(std::move(step));
        }
        if (n.Kind == TNodeKind::Not) {
            const int child = Compile(n.Left);
            if (child < 0)
                return -1;
            TStep step;
            step.Kind = TStep::TKind::Not;
            step.Children.append(child);
            return Add(std::move(step));
        }
        const int leaf = BindLeaf(n);
        if (leaf < 0)
            return -1;
        TStep step;
        step.Leaf = leaf;
        return Add(std::move(step));
    }

    const QString &Error() const { return m_error; }

private:
    int Add(TStep step)
    {
        m_state.Steps.append(std::move(step));
        return int(m_state.Steps.size()) - 1;
    }

    int Fail(const QString &message)
    {
        m_error = message;
        return -1;
    }

    int BindLeaf(const TNode &n)
    {
        // IndexOfField matches names without regard to case; the error names the field as it was
        // written.
        const int field = m_dataSet.IndexOfField(n.Field);
        if (field < 0)
            return Fail(Message(n.FieldPosition, QStringLiteral("的字段“%1”不存在").arg(n.Field)));
        TLeaf leaf;
        leaf.Column = &m_dataSet.Column(field);
        leaf.Type = m_dataSet.FieldDef(field).DataType;
        leaf.Like = n.Kind == TNodeKind::Like;
        leaf.Negated = n.Negated;
        leaf.Operator = n.Operator;
        leaf.Text = n.Value;
        // Only the first character of the escape text is used.
        if (!n.Escape.isEmpty())
            leaf.Escape = n.Escape.at(0);
        // For comparisons on non-text fields the value is converted once here, as a date, a
        // Boolean or a number. An Integer field compared with 'abc' fails at the value's position.
        // LIKE keeps its pattern as text on every type.
        if (!leaf.Like && leaf.Type != TFieldType::String) {
            std::optional<double> number;
            switch (leaf.Type) {
            case TFieldType::DateTime:
                number = DateLiteral(n.Value);
                break;
            case TFieldType::Boolean:
                number = BooleanLiteral(n.Value);
                break;
            default:
                number = TryStrToFloat(n.Value);
                break;
            }
            if (!number)
                return Fail(Message(n.ValuePosition, QStringLiteral("的“%1”不是%2，字段 %3 只能与%2比较")
                                                         .arg(n.Value, FieldTypeName(leaf.Type), n.Field)));
            leaf.Number = *number;
        }
        if (leaf.Type == TFieldType::String) {
            const TTextDictionary &dictionary = leaf.Column->Dictionary();
            // Each distinct text is tested once. A column of a million rows holding three distinct
            // texts costs three comparisons here, and each row is then a lookup.
            leaf.ByCode.resize(dictionary.Count());
            for (quint32 code = 0; code < dictionary.Count(); ++code)
                leaf.ByCode[code] = leaf.TestText(dictionary.Text(code)) ? 1 : 0;
        }
        m_state.Leaves.append(std::move(leaf));
        return int(m_state.Leaves.size()) - 1;
    }

    const TFilterExpression &m_expression;
    const TDataSet &m_dataSet;
    TFilterEvaluator::TState &m_state;
    QString m_error;
};

} // namespace

Result<TFilterEvaluator> TFilterEvaluator::Bind(const TFilterExpression &expression, const TDataSet &dataSet)
{
    auto state = std::make_unique<TState>();
    // An empty expression leaves Root at -1, which Matches treats as every row passing. On failure
    // the partly built state is dropped with the error.
    if (!expression.IsEmpty()) {
        TBinder binder(expression, dataSet, *state);
        state->Root = binder.Compile(expression.Root());
        if (state->Root < 0)
            return Failure(binder.Error());
    }
    return TFilterEvaluator(std::move(state));
}

TFilterEvaluator::TFilterEvaluator(std::unique_ptr<TState> state) : m_state(std::move(state)) {}
TFilterEvaluator::TFilterEvaluator(TFilterEvaluator &&) noexcept = default;
TFilterEvaluator &TFilterEvaluator::operator=(TFilterEvaluator &&) noexcept = default;
TFilterEvaluator::~TFilterEvaluator() = default;

bool TFilterEvaluator::Matches(qsizetype storedRow) const
{
    // The argument is a storage row, not a row in the filtered and sorted order.
    return m_state->Root < 0 || m_state->Eval(m_state->Root, storedRow);
}
