/*
 * Turns a filter text into a flat list of nodes, using a tokenizer and a recursive-descent parser
 * that looks one token ahead. Advance reads the next token into m_token. ParseOr, ParseAnd and
 * ParseFactor follow the grammar's precedence: NOT and parentheses bind tightest, then AND, then
 * OR. ParseComparison reads a single field test. Each node is appended after its operands, so
 * operand indices are always lower than the node's own and the root is the last node added. The
 * first failure is kept as the message, and every parse step then returns -1, so callers only test
 * for a negative index.
 */
#include "TFilterExpression.h"

namespace {

enum class TTokenKind { End, Word, Text, Number, Operator, Open, Close };

struct TToken {
    TTokenKind Kind = TTokenKind::End;
    QString Value;
    // Set from the index of the token's first UTF-16 unit plus one, so a character outside the
    // Basic Multilingual Plane counts as two.
    int Position = 0; // 1-based
};

// Deeper nesting than this is refused, so that no text can exhaust the stack.
constexpr int MaxDepth = 200;

bool IsWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool IsWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool IsDigit(QChar c)
{
    // Only ASCII digits start or continue a number, although IsWordPart accepts other scripts'
    // digits inside a word.
    return c >= u'0' && c <= u'9';
}

} // namespace

class TFilterParser {
public:
    explicit TFilterParser(const QString &text) : m_text(text) {}

    Result<TFilterExpression> Run()
    {
        // The whole text is copied into the result, so it stays available after the caller's
        // string is gone.
        TFilterExpression expression;
        expression.m_text = m_text;
        if (!Advance())
            return Failure(m_error);
        // A blank or all-space text gives the empty expression, whose root stays -1.
        if (m_token.Kind == TTokenKind::End)
            return expression;
        const int root = ParseOr(0);
        if (root < 0)
            return Failure(m_error);
        // Parsing stops at the first token that no rule can take. A leftover ")" gets its own
        // message; anything else is reported as unexpected, such as the "b" in "a = 1 b = 2".
        if (m_token.Kind != TTokenKind::End) {
            const bool closing = m_token.Kind == TTokenKind::Close;
            return Failure(Message(m_token.Position, closing ? QStringLiteral("有多余的右括号")
                                                             : QStringLiteral("应为 And、OR 或条件的结尾，却是“%1”")
                                                                   .arg(m_token.Value)));
        }
        // Nodes are moved into the result only on success.
        expression.m_nodes = std::move(m_nodes);
        expression.m_root = root;
        return expression;
    }

private:
    static QString Message(int position, const QString &what)
    {
        return QStringLiteral("过滤条件第 %1 个字符处%2。").arg(position).arg(what);
    }

    QString Found() const
    {
        if (m_token.Kind == TTokenKind::End)
            return QStringLiteral("却已到结尾");
        if (m_token.Kind == TTokenKind::Text)
            return QStringLiteral("却是文字“%1”").arg(m_token.Value);
        return QStringLiteral("却是“%1”").arg(m_token.Value);
    }

    // Keeps only the first message, so the position where reading stopped survives while -1 is
    // passed back through every caller.
    int Fail(int position, const QString &what)
    {
        if (m_error.isEmpty())
            m_error = Message(position, what);
        return -1;
    }

    bool IsKeyword(const TToken &token, QLatin1StringView word) const
    {
        // Only Word tokens can be keywords, so a quoted 'AND' is always a value.
        return token.Kind == TTokenKind::Word && token.Value.compare(word, Qt::CaseInsensitive) == 0;
    }

    bool IsAnyKeyword(const TToken &token) const
    {
        // ESCAPE is not in this list, so a word ESCAPE can still be read as a field name.
        return IsKeyword(token, QLatin1StringView("AND")) || IsKeyword(token, QLatin1StringView("OR"))
               || IsKeyword(token, QLatin1StringView("NOT")) || IsKeyword(token, QLatin1StringView("LIKE"));
    }

    // Reads the next token into m_token; false (with m_error set) for a text it cannot read.
    bool Advance()
    {
        const qsizetype size = m_text.size();
        while (m_pos < size && m_text.at(m_pos).isSpace())
            ++m_pos;
        m_token = TToken{};
        m_token.Position = int(m_pos) + 1;
        // At the end the token stays End, positioned one past the last character, so "却已到结尾"
        // messages point just after the text.
        if (m_pos >= size)
            return true;
        const QChar c = m_text.at(m_pos);
        const auto next = [&](qsizetype offset) { return m_pos + offset < size ? m_text.at(m_pos + offset) : QChar(); };
        if (c == u'(' || c == u')') {
            m_token.Kind = c == u'(' ? TTokenKind::Open : TTokenKind::Close;
            m_token.Value = c;
            ++m_pos;
            return true;
        }
        if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            QString op(c);
            // Two-character operators are taken whole: "<=" is one token, and "<>" and "!=" both
            // mean NotEqual. A "!" not followed by "=" is refused.
            if ((c == u'<' && (next(1) == u'>' || next(1) == u'=')) || (c == u'>' && next(1) == u'=')
                || (c == u'!' && next(1) == u'='))
                op += next(1);
            if (op == QLatin1String("!")) {
                Fail(m_token.Position, QStringLiteral("无法识别“!”"));
                return false;
            }
            m_token.Kind = TTokenKind::Operator;
            m_token.Value = op;
            m_pos += op.size();
            return true;
        }
        // Inside quotes a doubled quote stands for one quote, so 'O''Brien' reads as O'Brien. The
        // text ends at the first quote not followed by another. A text with no closing quote is
        // refused at the opening quote.
        if (c == u'\'') {
            QString value;
            qsizetype at = m_pos + 1;
            while (true) {
                if (at >= size) {
                    Fail(m_token.Position, QStringLiteral("的文字缺少结束的单引号"));
                    return false;
                }
                if (m_text.at(at) == u'\'') {
                    if (at + 1 < size && m_text.at(at + 1) == u'\'') {
                        value += u'\'';
                        at += 2;
                        continue;
                    }
                    break;
                }
                value += m_text.at(at);
                ++at;
            }
            m_token.Kind = TTokenKind::Text;
            m_token.Value = value;
            m_pos = at + 1;
            return true;
        }
        // A sign belongs to the number only when a digit follows it, directly or after a point. So
        // "-12" and "+.5" are numbers, while a "-" before a space or letter falls through and is
        // refused as unreadable.
        const bool signedNumber = (c == u'-' || c == u'+') && (IsDigit(next(1)) || (next(1) == u'.' && IsDigit(next(2))));
        if (IsDigit(c) || (c == u'.' && IsDigit(next(1))) || signedNumber) {
            qsizetype at = m_pos + (signedNumber ? 1 : 0);
            while (at < size && IsDigit(m_text.at(at)))
                ++at;
            if (at < size && m_text.at(at) == u'.') {
                ++at;
                while (at < size && IsDigit(m_text.at(at)))
                    ++at;
            }
            // An exponent is taken only when digits follow the "e", after an optional sign.
            // Otherwise the "e" is left in place and the check below refuses it, as in "1.5e".
            if (at < size && (m_text.at(at) == u'e' || m_text.at(at) == u'E')) {
                qsizetype exponent = at + 1;
                if (exponent < size && (m_text.at(exponent) == u'+' || m_text.at(exponent) == u'-'))
                    ++exponent;
                if (exponent < size && IsDigit(m_text.at(exponent))) {
                    at = exponent;
                    while (at < size && IsDigit(m_text.at(at)))
                        ++at;
                }
            }
            // A number that runs straight into a letter or underscore is refused whole: "12abc" is
            // reported as not a number rather than read as 12 followed by a field.
            if (at < size && IsWordPart(m_text.at(at))) {
                qsizetype end = at;
                while (end < size && IsWordPart(m_text.at(end)))
                    ++end;
                Fail(m_token.Position, QStringLiteral("的“%1”不是数值").arg(m_text.mid(m_pos, end - m_pos)));
                return false;
            }
            m_token.Kind = TTokenKind::Number;
            // The text keeps the sign and exponent exactly as written, such as "-3.5e2", and is
            // converted only when the condition is bound.
            m_token.Value = m_text.mid(m_pos, at - m_pos);
            m_pos = at;
            return true;
        }
        if (IsWordStart(c)) {
            qsizetype at = m_pos + 1;
            while (at < size && IsWordPart(m_text.at(at)))
                ++at;
            m_token.Kind = TTokenKind::Word;
            m_token.Value = m_text.mid(m_pos, at - m_pos);
            m_pos = at;
            return true;
        }
        // Any other character is refused, for example "#" or ";".
        Fail(m_token.Position, QStringLiteral("无法识别“%1”").arg(CharacterAt(m_pos)));
        return false;
    }

    // The character at index as a message shows it: a surrogate pair whole, a lone surrogate
    // (which no message can carry) as its code, U+D800.
    QString CharacterAt(qsizetype index) const
    {
        const QChar c = m_text.at(index);
        if (c.isHighSurrogate() && index + 1 < m_text.size() && m_text.at(index + 1).isLowSurrogate())
            return m_text.mid(index, 2);
        if (c.isSurrogate())
            return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        return QString(c);
    }

    // The returned index is the node's place in m_nodes, and it is what the Left and Right fields
    // of a later node hold.
    int Add(TFilterExpression::TNode node)
    {
        m_nodes.append(std::move(node));
        return int(m_nodes.size()) - 1;
    }

    int Join(TFilterExpression::TNodeKind kind, int left, int right)
    {
        TFilterExpression::TNode node;
        node.Kind = kind;
        node.Left = left;
        node.Right = right;
        return Add(node);
    }

    // Left-associative, so "a=1 OR b=2 OR c=3" becomes Or(Or(a, b), c). AND and OR pass depth on
    // unchanged, so only NOT and parentheses count toward MaxDepth.
    int ParseOr(int depth)
    {
        int left = ParseAnd(depth);
        while (left >= 0 && IsKeyword(m_token, QLatin1StringView("OR"))) {
            if (!Advance())
                return -1;
            const int right = ParseAnd(depth);
            if (right < 0)
                return -1;
            left = Join(TFilterExpression::TNodeKind::Or, left, right);
        }
        return left;
    }

    int ParseAnd(int depth)
    {
        int left = ParseFactor(depth);
        while (left >= 0 && IsKeyword(m_token, QLatin1StringView("AND"))) {
            if (!Advance())
                return -1;
            const int right = ParseFactor(depth);
            if (right < 0)
                return -1;
            left = Join(TFilterExpression::TNodeKind::And, left, right);
        }
        return left;
    }

    int ParseFactor(int depth)
    {
        // Depth grows by one per NOT or opening parenthesis, and a factor at depth 201 is refused,
        // so 200 nested levels are accepted.
        if (depth > MaxDepth)
            return Fail(m_token.Position, QStringLiteral("括号或 NOT 嵌套过深"));
        if (IsKeyword(m_token, QLatin1StringView("NOT"))) {
            if (!Advance())
                return -1;
            const int operand = ParseFactor(depth + 1);
            if (operand < 0)
                return -1;
            return Join(TFilterExpression::TNodeKind::Not, operand, -1);
        }
        if (m_token.Kind == TTokenKind::Open) {
            const int open = m_token.Position;
            if (!Advance())
                return -1;
            // Empty parentheses "()" are refused at the ")".
            if (m_token.Kind == TTokenKind::Close)
                return Fail(m_token.Position, QStringLiteral("的括号里没有条件"));
            const int inner = ParseOr(depth + 1);
            if (inner < 0)
                return -1;
            // The message names the position of the opening parenthesis this one should close.
            if (m_token.Kind != TTokenKind::Close)
                return Fail(m_token.Position, QStringLiteral("应为与第 %1 个字符处的左括号配对的右括号，%2").arg(open).arg(Found()));
            if (!Advance())
                return -1;
            // Parentheses add no node; the index of the inner condition is returned as it is.
            return inner;
        }
        return ParseComparison();
    }

    int ParseComparison()
    {
        // The field must be a word other than AND, OR, NOT or LIKE, so a quoted text or a number
        // in field place fails here.
        if (m_token.Kind != TTokenKind::Word || IsAnyKeyword(m_token))
            return Fail(m_token.Position, QStringLiteral("应为字段名，%1").arg(Found()));
        TFilterExpression::TNode node;
        node.Field = m_token.Value;
        node.FieldPosition = m_token.Position;
        if (!Advance())
            return -1;
        // After a field, NOT can only begin NOT LIKE, so "a NOT = 1" is refused at the "=".
        if (IsKeyword(m_token, QLatin1StringView("NOT"))) {
            node.Negated = true;
            if (!Advance())
                return -1;
            if (!IsKeyword(m_token, QLatin1StringView("LIKE")))
                return Fail(m_token.Position, QStringLiteral("应为 LIKE，%1").arg(Found()));
        }
        if (IsKeyword(m_token, QLatin1StringView("LIKE"))) {
            node.Kind = TFilterExpression::TNodeKind::Like;
            if (!Advance())
                return -1;
            // A bare number is accepted as a pattern and kept as its text, with ValueIsText false.
            if (m_token.Kind != TTokenKind::Text && m_token.Kind != TTokenKind::Number)
                return Fail(m_token.Position, QStringLiteral("应为带引号的匹配文字，%1").arg(Found()));
            TakeValue(node);
            if (!Advance())
                return -1;
            // ESCAPE is optional; without it node.Escape stays empty.
            if (IsKeyword(m_token, QLatin1StringView("ESCAPE")) && !TakeEscape(node))
                return -1;
            return Add(std::move(node));
        }
        if (m_token.Kind != TTokenKind::Operator)
            return Fail(m_token.Position, QStringLiteral("应为比较运算符（=、<>、>、>=、<、<=）或 LIKE，%1").arg(Found()));
        using C = TFilterExpression::TCompare;
        const QString &op = m_token.Value;
        // Advance produces only seven operator texts (=, <, <>, <=, >, >=, !=), so the last branch
        // means ">=".
        node.Operator = op == QLatin1String("=")    ? C::Equal
                        : op == QLatin1String("<>") || op == QLatin1String("!=") ? C::NotEqual
                        : op == QLatin1String("<")  ? C::Less
                        : op == QLatin1String("<=") ? C::LessEqual
                        : op == QLatin1String(">")  ? C::Greater
                                                    : C::GreaterEqual;
        if (!Advance())
            return -1;
        // The right side must be a literal, so "a = b" is refused here because b is a Word.
        if (m_token.Kind != TTokenKind::Text && m_token.Kind != TTokenKind::Number)
            return Fail(m_token.Position, QStringLiteral("应为带引号的文字或数值，%1").arg(Found()));
        TakeValue(node);
        if (!Advance())
            return -1;
        return Add(std::move(node));
    }

    void TakeValue(TFilterExpression::TNode &node)
    {
        node.Value = m_token.Value;
        node.ValueIsText = m_token.Kind == TTokenKind::Text;
        node.ValuePosition = m_token.Position;
    }

    // ESCAPE 'c' after a LIKE pattern (the current token is ESCAPE); leaves the token after it.
    bool TakeEscape(TFilterExpression::TNode &node)
    {
        if (!Advance())
            return false;
        // The escape must be exactly one UTF-16 unit, so '' and 'ab' are both refused.
        if (m_token.Kind != TTokenKind::Text || m_token.Value.size() != 1) {
            Fail(m_token.Position, QStringLiteral("应为带引号的一个转义字符，%1").arg(Found()));
            return false;
        }
        if (m_token.Value == QLatin1String("%")) {
            Fail(m_token.Position, QStringLiteral("的转义字符不能是“%”"));
            return false;
        }
        node.Escape = m_token.Value;
        const QChar escape = m_token.Value.at(0);
        // Each escape takes the character after it, so a doubled escape is one literal escape
        // character. With escape 'c', '50c%%' passes: c takes the first %, and the last % is a
        // wildcard. 'abc' is refused at the pattern's position because of its lone trailing c.
        for (qsizetype at = 0; at < node.Value.size(); ++at) {
            if (node.Value.at(at) != escape)
                continue;
            if (at + 1 == node.Value.size()) {
                Fail(node.ValuePosition, QStringLiteral("的匹配文字以单独的转义字符“%1”结尾").arg(escape));
                return false;
            }
            ++at;
        }
        // Leaves the token after the escape text current, as ParseComparison expects.
        return Advance();
    }

    // Holds a reference, so the parser must not outlive the text; Parse builds and runs it within
    // one expression.
    const QString &m_text;
    qsizetype m_pos = 0;
    TToken m_token;
    QList<TFilterExpression::TNode> m_nodes;
    // Stays empty until the first Fail; Run returns it as the failure.
    QString m_error;
};

Result<TFilterExpression> TFilterExpression::Parse(const QString &text)
{
    return TFilterParser(text).Run();
}

// Only the sign of order counts: Less holds for -5 just as for -1, and Equal holds only for 0.
bool TFilterExpression::Holds(TCompare op, int order)
{
    switch (op) {
    case TCompare::Equal:
        return order == 0;
    case TCompare::NotEqual:
        return order != 0;
    case TCompare::Less:
        return order < 0;
    case TCompare::LessEqual:
        return order <= 0;
    case TCompare::Greater:
        return order > 0;
    case TCompare::GreaterEqual:
        return order >= 0;
    }
    return false;
}
