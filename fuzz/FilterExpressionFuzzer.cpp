// The dataset's client-side filter over any text: parse, bind to a small dataset with a field of
// every type, evaluate over its rows. Properties: it never crashes; a refusal names a position
// inside the text (or just after it); a parsed condition printed again parses to the same
// condition; every row passes exactly when a plain walk of the parsed condition over the row's
// values says it does; the dataset shows those rows, or refuses the text with the same message
// and goes on showing every row.
#include "FuzzCheck.h"

#include "platform/data/EPlatformError.h"
#include "platform/data/NumberText.h"
#include "platform/data/TDataSet.h"
#include "platform/data/TFilterEvaluator.h"
#include "platform/data/TFilterExpression.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

using TNode = TFilterExpression::TNode;
using TKind = TFilterExpression::TNodeKind;

// Builds the seven-row dataset once, with one field of each type plus a second string field. Each
// input reads it, and CheckDataSet filters a copy of it. The values sit near the edges the walk
// below handles: 100.00000000001 is within 1e-9 of 100.0, so Order counts them equal. 0.1 + 0.2 is
// not exactly 0.3. "50%" and "a\\b" hold pattern characters, the fourth row has nulls, and "ǅ Ǆ ǆ"
// differ only by case.
const TDataSet &Rows()
{
    static const TDataSet rows = [] {
        TDataSet ds;
        ds.AddField(QStringLiteral("f_Bmbm"), TFieldType::String, 12);
        ds.AddField(QStringLiteral("f_Csmc"), TFieldType::String, 40);
        ds.AddField(QStringLiteral("f_Dnxh"), TFieldType::Integer);
        ds.AddField(QStringLiteral("f_Zfje"), TFieldType::Float);
        ds.AddField(QStringLiteral("f_Zdrq"), TFieldType::DateTime);
        ds.AddField(QStringLiteral("f_Trbz"), TFieldType::Boolean);
        const QVariant null;
        const QDateTime day(QDate(2004, 1, 5), QTime(10, 30));
        const QList<QVariantList> values = {
            {"01", QStringLiteral("华联超市"), 1, 100.0, day, true},
            {"01", "O'Brien", 2, 250.5, day.addDays(1), false},
            {"0101", "huaLian", -3, 0.1 + 0.2, day.addSecs(-3600), null},
            {"02", "50%", null, null, null, true},
            {null, "", 0, -5.0, QDateTime(QDate(2004, 1, 5), QTime(0, 0)), false},
            {"x_y", "a\\b", 100, 1e15, day.addYears(-30), true},
            {"01 ", QStringLiteral("ǅ Ǆ ǆ"), 7, 100.00000000001, day, false},
        };
        for (const QVariantList &row : values)
            ds.AppendRecord(row.constData(), int(row.size()));
        ds.EndLoad();
        return ds;
    }();
    return rows;
}

// ---- printing a parsed condition again

QString Quoted(const QString &text)
{
    // Doubles each quote so the text reads back as one literal, e.g. O'Brien becomes 'O''Brien'.
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// Rebuilds filter text from the node tree with the fewest brackets that keep its shape, relying on
// AND binding closer than OR. An OR under AND is bracketed and an AND under OR is not. A join on
// the right of a join of its kind is bracketed, so a chain keeps the tree's grouping rather than
// whatever grouping the parser would give.
QString Print(const TFilterExpression &e, int index)
{
    const TNode &n = e.Node(index);
    const auto operand = [&e](int child, bool bracket) {
        const QString text = Print(e, child);
        return bracket ? QStringLiteral("(") + text + QStringLiteral(")") : text;
    };
    const auto isJoin = [&e](int child) {
        const TKind kind = e.Node(child).Kind;
        return kind == TKind::And || kind == TKind::Or;
    };
    switch (n.Kind) {
    case TKind::And:
        return operand(n.Left, e.Node(n.Left).Kind == TKind::Or) + QStringLiteral(" AND ") + operand(n.Right, isJoin(n.Right));
    case TKind::Or:
        return operand(n.Left, false) + QStringLiteral(" OR ") + operand(n.Right, e.Node(n.Right).Kind == TKind::Or);
    case TKind::Not:
        return QStringLiteral("NOT ") + operand(n.Left, isJoin(n.Left));
    case TKind::Compare:
    case TKind::Like:
        break;
    }
    // Indexed by int(n.Operator), so the order must match the order of the operator enumeration.
    static const char *const symbols[] = {"=", "<>", "<", "<=", ">", ">="};
    // Only text values are quoted; numbers and other bare literals print as they were parsed.
    const QString value = n.ValueIsText ? Quoted(n.Value) : n.Value;
    if (n.Kind == TKind::Like) {
        QString text = n.Field + (n.Negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) + value;
        if (!n.Escape.isEmpty())
            text += QStringLiteral(" ESCAPE ") + Quoted(n.Escape);
        return text;
    }
    return n.Field + u' ' + QLatin1String(symbols[int(n.Operator)]) + u' ' + value;
}

// Compares two trees node by node. A LIKE node's Operator is ignored, since only comparisons use
// it.
bool SameCondition(const TFilterExpression &a, int i, const TFilterExpression &b, int j)
{
    const TNode &x = a.Node(i);
    const TNode &y = b.Node(j);
    if (x.Kind != y.Kind)
        return false;
    switch (x.Kind) {
    case TKind::And:
    case TKind::Or:
        return SameCondition(a, x.Left, b, y.Left) && SameCondition(a, x.Right, b, y.Right);
    case TKind::Not:
        return SameCondition(a, x.Left, b, y.Left);
    case TKind::Compare:
    case TKind::Like:
        break;
    }
    return x.Field == y.Field && x.Value == y.Value && x.ValueIsText == y.ValueIsText && x.Negated == y.Negated
           && (x.Kind == TKind::Like || x.Operator == y.Operator) && x.Escape == y.Escape;
}

// ---- a plain walk of the condition over the row's values, as the filter's rules say

QString Fold(const QString &text)
{
    return text.toCaseFolded();
}

int Order(double a, double b)
{
    if (std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}))
        return 0;
    return a < b ? -1 : 1;
}

int Order(const QString &a, const QString &b)
{
    const int order = QString::compare(Fold(a), Fold(b), Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The pattern as literal pieces between the "%"s (an escaped character is literal).
QStringList LikePieces(const QString &pattern, const QString &escape)
{
    // Starts with one empty piece, and each unescaped "%" opens another. With escape "!", "5!%%"
    // gives ["5%", ""]. Only the escape's first character counts. An escape character at the very
    // end is kept as a literal. "_" is an ordinary character here.
    QStringList pieces(1);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (!escape.isEmpty() && pattern.at(i) == escape.at(0) && i + 1 < pattern.size())
            pieces.last() += pattern.at(++i);
        else if (pattern.at(i) == u'%')
            pieces.append(QString());
        else
            pieces.last() += pattern.at(i);
    }
    return pieces;
}

// The first piece begins the value, the last ends it, the others follow in order between.
bool Like(const QString &value, const QString &pattern, const QString &escape)
{
    const QString text = QLatin1String("") + Fold(value); // a null QString holds nothing, not even ""

    QStringList pieces = LikePieces(pattern, escape);
    for (QString &piece : pieces)
        piece = QLatin1String("") + Fold(piece);
    // With no "%", the pattern must equal the whole value.
    if (pieces.size() == 1)
        return text == pieces.first();
    if (!text.startsWith(pieces.first()))
        return false;
    // Middle pieces are found leftmost in turn, after the first piece. Taking the earliest match
    // never loses a match a later one would give.
    qsizetype at = pieces.first().size();
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        const qsizetype found = text.indexOf(pieces.at(i), at);
        if (found < 0)
            return false;
        at = found + pieces.at(i).size();
    }
    // The last piece must fit after the middle pieces, not overlap them. For "a" against "a%a", at
    // is 1, and 0 >= 1 fails, though "a" ends with "a".
    return text.size() - at >= pieces.last().size() && text.endsWith(pieces.last());
}

// A value as a number on the scale AsNumber gives the row's value; nullopt means the text does not
// suit the field. Dates try three formats in turn and become milliseconds since the epoch. Boolean
// words are trimmed and compared in lower case.
std::optional<double> Literal(TFieldType type, const QString &text)
{
    switch (type) {
    case TFieldType::String:
        return std::nullopt;
    case TFieldType::Integer:
    case TFieldType::Float:
        return TryStrToFloat(text);
    case TFieldType::DateTime:
        for (const char *format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd", "yyyyMMdd"}) {
            const QDateTime value = QDateTime::fromString(text.trimmed(), QLatin1String(format));
            if (value.isValid())
                return double(value.toMSecsSinceEpoch());
        }
        return std::nullopt;
    case TFieldType::Boolean: {
        const QString word = text.trimmed().toLower();
        if (word == u"true" || word == u"t" || word == u"yes" || word == u"y" || word == u"1")
            return 1.0;
        if (word == u"false" || word == u"f" || word == u"no" || word == u"n" || word == u"0")
            return 0.0;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// What a non-text value looks like to LIKE: integers as digits, floats through FloatToStr, dates
// as "yyyy-MM-dd hh:mm:ss" and booleans as True or False.
QString AsText(TFieldType type, const QVariant &value)
{
    switch (type) {
    case TFieldType::Integer:
        return QString::number(value.toLongLong());
    case TFieldType::Float:
        return FloatToStr(value.toDouble());
    case TFieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::DateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case TFieldType::String:
        break;
    }
    return value.toString();
}

double AsNumber(TFieldType type, const QVariant &value)
{
    if (type == TFieldType::DateTime)
        return double(value.toDateTime().toMSecsSinceEpoch());
    if (type == TFieldType::Boolean)
        return value.toBool() ? 1 : 0;
    return value.toDouble();
}

// The reference walk. It is only called after Bind succeeded and Suits held, so every field exists
// and every compared literal converts, which the unchecked index and the dereference at the end
// depend on.
bool Passes(const TFilterExpression &e, int index, const TDataSet &ds, int row)
{
    const TNode &n = e.Node(index);
    switch (n.Kind) {
    case TKind::And:
        return Passes(e, n.Left, ds, row) && Passes(e, n.Right, ds, row);
    case TKind::Or:
        return Passes(e, n.Left, ds, row) || Passes(e, n.Right, ds, row);
    case TKind::Not:
        return !Passes(e, n.Left, ds, row);
    case TKind::Compare:
    case TKind::Like:
        break;
    }
    const int field = ds.IndexOfField(n.Field);
    const TFieldType type = ds.FieldDef(field).DataType;
    const QVariant value = ds.Value(row, field);
    if (type == TFieldType::String) {
        // A null text value compares as the empty text: QString::compare treats null and empty
        // alike, and Like prefixes "".
        const QString text = value.isNull() ? QString() : value.toString();
        if (n.Kind == TKind::Like)
            return Like(text, n.Value, n.Escape) != n.Negated;
        return TFilterExpression::Holds(n.Operator, Order(text, n.Value));
    }
    // A null number, date or boolean passes nothing, not even <> or NOT LIKE.
    if (value.isNull())
        return false;
    if (n.Kind == TKind::Like)
        return Like(AsText(type, value), n.Value, n.Escape) != n.Negated;
    // Holds turns the -1/0/1 order into the node's operator, the same as the evaluator uses.
    return TFilterExpression::Holds(n.Operator, Order(AsNumber(type, value), *Literal(type, n.Value)));
}

// Whether every value of the condition suits its field, as binding demands.
bool Suits(const TFilterExpression &e, int index, const TDataSet &ds)
{
    const TNode &n = e.Node(index);
    if (n.Kind == TKind::And || n.Kind == TKind::Or)
        return Suits(e, n.Left, ds) && Suits(e, n.Right, ds);
    if (n.Kind == TKind::Not)
        return Suits(e, n.Left, ds);
    const int field = ds.IndexOfField(n.Field);
    if (field < 0)
        return false;
    const TFieldType type = ds.FieldDef(field).DataType;
    return n.Kind == TKind::Like || type == TFieldType::String || Literal(type, n.Value).has_value();
}

// A refusal reads "过滤条件第 N 个字符处…。". N counts from 1 in UTF-16 units and may be one past the end,
// for text that stops too soon.
void CheckRefusal(const QString &message, const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^过滤条件第 (\\d+) 个字符处.+。$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = shape.match(message);
    FUZZ_CHECK(match.hasMatch(), QStringLiteral("a refusal without a position: ") + message);
    const qsizetype position = match.captured(1).toLongLong();
    FUZZ_CHECK(position >= 1 && position <= text.size() + 1,
               QStringLiteral("a refusal names a position outside the text: ") + message);
}

// What the dataset shows with the text as its filter: the rows, or the refusal's message.
void CheckDataSet(const QString &text, const QString &refusal, const QList<int> &passing)
{
    // A copy, so setting the filter never touches the shared rows.
    TDataSet ds = Rows();
    ds.SetFilter(text);
    try {
        // Turning the filter on is where the dataset parses and binds the text, raising
        // EDatabaseError on refusal.
        ds.SetFiltered(true);
        FUZZ_CHECK(refusal.isEmpty(), QStringLiteral("the dataset took a text the filter refuses: ") + refusal);
    } catch (const EDatabaseError &error) {
        FUZZ_CHECK(error.Message() == refusal, QStringLiteral("the dataset refused otherwise: ") + error.Message());
        // After a refusal the dataset stays unfiltered and shows all seven rows.
        FUZZ_CHECK(!ds.Filtered() && ds.RecordCount() == Rows().RecordCount(), QStringLiteral("a refused filter hides rows"));
        return;
    }
    FUZZ_CHECK(ds.RecordCount() == passing.size(), QStringLiteral("the dataset shows %1 rows, %2 pass").arg(ds.RecordCount()).arg(passing.size()));
    // Rows are told apart by customer name and serial number, a pair that differs on every stored
    // row. The shown rows must also keep their stored order.
    for (int i = 0; i < passing.size(); ++i)
        FUZZ_CHECK(ds.Value(i, 1) == Rows().Value(passing.at(i), 1) && ds.Value(i, 2) == Rows().Value(passing.at(i), 2),
                   QStringLiteral("the dataset shows another row"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Bytes that are no valid UTF-8 become replacement characters, so every input yields some
    // text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const TDataSet &rows = Rows();
    auto parsed = TFilterExpression::Parse(text);
    if (!parsed) {
        CheckRefusal(parsed.Error(), text);
        CheckDataSet(text, parsed.Error(), {});
        return 0;
    }
    // The parsed condition keeps the exact text it was given, spaces included.
    FUZZ_CHECK(parsed->Text() == text, QStringLiteral("the parsed condition lost its text"));
    // Only blank text may parse to no condition. There is nothing to bind or walk then.
    if (parsed->IsEmpty()) {
        FUZZ_CHECK(text.trimmed().isEmpty(), QStringLiteral("an empty condition from a text: ") + text);
        return 0;
    }

    // Print and parse again; the trees must match node for node, which checks Print's brackets and
    // quoting against the parser.
    const QString printed = Print(*parsed, parsed->Root());
    auto again = TFilterExpression::Parse(printed);
    FUZZ_CHECK(again, QStringLiteral("printed again, the condition is refused: ") + (again ? QString() : again.Error())
                          + u'\n' + printed);
    FUZZ_CHECK(SameCondition(*parsed, parsed->Root(), *again, again->Root()),
               QStringLiteral("printed again, the condition changed:\n") + text + u'\n' + printed);

    auto bound = TFilterEvaluator::Bind(*parsed, rows);
    // A bind refusal must carry a position, occur only when some value does not suit its field,
    // and be the dataset's refusal too.
    if (!bound) {
        CheckRefusal(bound.Error(), text);
        FUZZ_CHECK(!Suits(*parsed, parsed->Root(), rows), QStringLiteral("a condition that suits the fields refused: ") + bound.Error());
        CheckDataSet(text, bound.Error(), {});
        return 0;
    }
    FUZZ_CHECK(Suits(*parsed, parsed->Root(), rows), QStringLiteral("bound with a value that does not suit its field"));
    QList<int> passing;
    // Every stored row is checked, whether or not it passes, and passing collects the rows the
    // dataset should show in order.
    for (int row = 0; row < rows.StoredRecordCount(); ++row) {
        const bool expected = Passes(*parsed, parsed->Root(), rows, row);
        FUZZ_CHECK(bound->Matches(row) == expected,
                   QStringLiteral("row %1 %2 the filter:\n").arg(row).arg(expected ? "should pass" : "should not pass") + text);
        if (expected)
            passing.append(row);
    }
    CheckDataSet(text, QString(), passing);
    return 0;
}
