/*
 * Build walks the rows in order. A relation row becomes And or OR. For an expression row, it finds
 * the field by label and the operator by text, writes the field through FieldText, and passes the
 * value to Test, or to ListTest when the value is a list. Each expression is wrapped in
 * parentheses. In filter mode, a '%' in a LIKE pattern is escaped with '!'.
 */
#include "TConditionBuilder.h"

#include "module/common/Global.h"

#include <QRegularExpression>

namespace {

// Any relation text other than this one becomes OR.
const QString And = QStringLiteral("并且");

bool IsPlainNumber(const QString &text)
{
    // Accepts an optional sign and digits with an optional fraction, or a leading point. So 12,
    // -3.5, 7. and .5 pass, while 1e3, 1,000 and an empty text fail.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

// O'Neil becomes 'O''Neil'.
QString Quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

bool IsList(const QString &value)
{
    // The second character tested is the one ListTest turns into ';'.
    return value.contains(QLatin1Char(';')) || value.contains(QChar(0xFF1B)) || value.contains(QLatin1Char('|'));
}

} // namespace

const QStringList &TConditionBuilder::OperatorTexts()
{
    static const QStringList texts = {QStringLiteral("等于"),     QStringLiteral("大于"),     QStringLiteral("大于等于"),
                                      QStringLiteral("小于"),     QStringLiteral("小于等于"), QStringLiteral("不等于"),
                                      QStringLiteral("部分等于"), QStringLiteral("部分不等于"), QStringLiteral("左等于")};
    return texts;
}

QString TConditionBuilder::ListHelp()
{
    return QStringLiteral("多个值：用分号(;)隔开，满足其中任意一个即可，例如 部门编码 等于 01;03。\r\n"
                          "范围：用竖线(|)连接两端，包括两端，例如 含税金额 等于 100|500；"
                          "一端可以不写，例如 100| 表示不小于 100；可与多个值合用，例如 01;05|09。\r\n"
                          "不等于、部分不等于：排除所列的每一个值和范围。");
}

TConditionBuilder::TConditionBuilder(QList<TFieldDef> fields, bool filterMode, QString tableAliases,
                                     QStringList substitutions)
    : m_fields(std::move(fields)), m_filterMode(filterMode), m_tableAliases(std::move(tableAliases)),
      m_substitutions(std::move(substitutions))
{
}

QString TConditionBuilder::Label(const TFieldDef &field)
{
    return field.DisplayLabel.isEmpty() ? field.Name : field.DisplayLabel;
}

// Entries have the form name=expression and are matched on the trimmed name, ignoring case; the
// first match wins. The whole entry is lowercased, so the expression comes back lowercased and
// trimmed. An entry with no '=', or one that starts with '=', is skipped.
QString TConditionBuilder::Substitution(const QString &fieldName) const
{
    const QString name = fieldName.toLower();
    for (const QString &entry : m_substitutions) {
        const QString lower = entry.toLower();
        const qsizetype equals = lower.indexOf(QLatin1Char('='));
        if (equals > 0 && lower.left(equals).trimmed() == name)
            return lower.mid(equals + 1).trimmed();
    }
    return {};
}

bool TConditionBuilder::Offers(int field) const
{
    if (m_filterMode || m_fields.at(field).Tag != 0)
        return true;
    return !Substitution(m_fields.at(field).Name).isEmpty();
}

QString TConditionBuilder::FieldText(int field) const
{
    const TFieldDef &def = m_fields.at(field);
    QString alias;
    // The tag picks an alias through FieldAt over the comma-separated alias list. If that gives
    // nothing and the list is a single name with no comma, that name serves any tag; tag 0 stays
    // bare.
    if (def.Tag >= 1) {
        alias = FieldAt(m_tableAliases, QLatin1Char(','), def.Tag).trimmed();
        if (alias.isEmpty() && !m_tableAliases.trimmed().isEmpty() && !m_tableAliases.contains(QLatin1Char(',')))
            alias = m_tableAliases.trimmed();
    }
    QString text = def.Name;
    if (const QString substitute = Substitution(def.Name); !substitute.isEmpty())
        text = substitute;
    return alias.isEmpty() ? text : alias + QLatin1Char('.') + text;
}

// A number field with a plain number goes in bare and trimmed, so " 12 " becomes 12. Anything else
// is quoted untrimmed, so 12abc on a number field becomes '12abc' and is refused rather than read
// as condition text.
QString TConditionBuilder::Literal(const QString &value, bool text) const
{
    if (!text && IsPlainNumber(value.trimmed()))
        return value.trimmed();
    return Quoted(value);
}

QString TConditionBuilder::Test(const QString &field, int op, const QString &value, bool text) const
{
    // Only ops 0..5 reach this table, because the three LIKE operators return in the cases below.
    static const char *const symbols[] = {" = ", " > ", " >= ", " < ", " <= ", " <> "};
    QString pattern = value;
    // A "%" the clerk typed is data: in a filter it is escaped, so that 50% finds "50%" only.
    QString escape;
    if (m_filterMode && pattern.contains(QLatin1Char('%'))) {
        pattern.replace(QLatin1Char('!'), QLatin1String("!!"));
        pattern.replace(QLatin1Char('%'), QLatin1String("!%"));
        escape = QStringLiteral(" ESCAPE '!'");
    }
    // The default branch ignores pattern and takes value through Literal, so LIKE values are
    // always quoted whatever the field type.
    pattern.replace(QLatin1Char('\''), QLatin1String("''"));
    switch (op) {
    case opContains:
        return field + QStringLiteral(" LIKE '%") + pattern + QStringLiteral("%'") + escape;
    case opNotContains:
        return field + QStringLiteral(" NOT LIKE '%") + pattern + QStringLiteral("%'") + escape;
    case opStartsWith:
        return field + QStringLiteral(" LIKE '") + pattern + QStringLiteral("%'") + escape;
    default:
        return field + QLatin1String(symbols[op]) + Literal(value, text);
    }
}

QString TConditionBuilder::ListTest(const QString &field, int op, const QString &value, bool text) const
{
    const bool negated = op == opNotEqual || op == opNotContains;
    // Example: 01;05|09 with 等于 on a text field gives "( f = '01' OR ( f >= '05' And f <= '09' )
    // )". With 不等于, the same OR is wrapped in NOT. Range ends always use >= and <=, whatever the
    // operator.
    const int positive = op == opNotEqual ? opEqual : (op == opNotContains ? opContains : op);
    QString normalized = value;
    normalized.replace(QChar(0xFF1B), QLatin1Char(';'));
    QStringList tests;
    for (const QString &raw : normalized.split(QLatin1Char(';'))) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty())
            continue;
        const qsizetype bar = piece.indexOf(QLatin1Char('|'));
        if (bar < 0) {
            tests << Test(field, positive, piece, text);
            continue;
        }
        const QString low = piece.left(bar).trimmed();
        const QString high = piece.mid(bar + 1).trimmed();
        if (!low.isEmpty() && !high.isEmpty())
            tests << QStringLiteral("( %1 >= %2 And %1 <= %3 )").arg(field, Literal(low, text), Literal(high, text));
        else if (!low.isEmpty())
            tests << field + QStringLiteral(" >= ") + Literal(low, text);
        else if (!high.isEmpty())
            tests << field + QStringLiteral(" <= ") + Literal(high, text);
    }
    // When every piece is empty, as with the values ";" or "|", the whole value is tested once
    // with the original operator.
    if (tests.isEmpty())
        return QStringLiteral("( ") + Test(field, op, value, text) + QStringLiteral(" )");
    const QString any = tests.join(QStringLiteral(" OR "));
    return negated ? QStringLiteral("( NOT ( ") + any + QStringLiteral(" ) )") : QStringLiteral("( ") + any + QStringLiteral(" )");
}

// There is no check that relations and expressions alternate. An empty row list gives an empty
// condition, and the first unknown caption or operator fails the whole build.
Result<QString> TConditionBuilder::Build(const TConditionRows &rows) const
{
    QString condition;
    for (const TConditionRow &row : rows) {
        if (row.IsRelation()) {
            condition += row.Relation == And ? QStringLiteral(" And ") : QStringLiteral(" OR ");
            continue;
        }
        int field = -1;
        // Labels are matched exactly; if two fields share a label, the first one wins.
        for (int i = 0; i < m_fields.size() && field < 0; ++i)
            if (Label(m_fields.at(i)) == row.Caption)
                field = i;
        if (field < 0)
            return Failure(QStringLiteral("没有名为“%1”的字段。").arg(row.Caption));
        const int op = int(OperatorTexts().indexOf(row.Operator));
        if (op < 0)
            return Failure(QStringLiteral("无法识别的条件“%1”。").arg(row.Operator));
        const QString name = FieldText(field);
        // Only Integer and Float count as numbers; dates and every other type are quoted.
        const bool text = m_fields.at(field).DataType != TFieldType::Integer
                          && m_fields.at(field).DataType != TFieldType::Float;
        if (IsList(row.Value))
            condition += ListTest(name, op, row.Value, text);
        else
            condition += QStringLiteral("( ") + Test(name, op, row.Value, text) + QStringLiteral(" )");
    }
    return condition;
}
