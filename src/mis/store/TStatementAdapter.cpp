/*
 * Translates the module's statements in two passes. RewriteWords walks the text once, copying
 * quoted texts and names whole and renaming IsNull calls and, for PostgreSQL, Like. Translate then
 * applies the single row-cap rewrite for the reported database type. Each row-cap form is matched
 * by a regular expression, and text that does not match is returned unchanged.
 */
#include "TStatementAdapter.h"

#include <QRegularExpression>

namespace {

const QRegularExpression::PatternOptions Options =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

QString WithLimit(QString statement, const QString &rows)
{
    // Example: "select a from t ; " with "5" gives "select a from t limit 5"; trailing semicolons
    // and blanks are dropped so that the limit ends the statement.
    static const QRegularExpression trailing(QStringLiteral("[\\s;]+$"));
    statement.remove(trailing);
    return statement + QStringLiteral(" limit ") + rows;
}

QString SqlServerTop(const QString &sql)
{
    // Example: "SELECT DISTINCT TOP (10) a FROM t" gives "SELECT DISTINCT a FROM t limit 10". TOP
    // 5 PERCENT, TOP n WITH TIES and a TOP that is not plain digits stay as written.
    static const QRegularExpression top(
        QStringLiteral("^(\\s*select\\s+(?:distinct\\s+)?)top\\s*(?:\\(\\s*(\\d+)\\s*\\)|(\\d+))\\s+(?!percent\\b|with\\s+ties\\b)"),
        Options);
    const auto match = top.match(sql);
    if (!match.hasMatch())
        return sql;
    const QString rows = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
    return WithLimit(match.captured(1) + sql.mid(match.capturedEnd()), rows);
}

QString Db2FetchFirst(const QString &sql)
{
    // Anchored at the end: "select a from t fetch first 1 row only;" gives "select a from t limit
    // 1".
    static const QRegularExpression fetch(QStringLiteral("\\s+fetch\\s+first\\s+(\\d+)\\s+rows?\\s+only[\\s;]*$"), Options);
    const auto match = fetch.match(sql);
    if (!match.hasMatch())
        return sql;
    return WithLimit(sql.left(match.capturedStart()), match.captured(1));
}

QString OracleRownum(const QString &sql)
{
    // The greedy (.*) runs to the last ')' before the where, so parentheses inside the inner query
    // stay. For example, "select * from (select a from t order by a) x where rownum <= 3" gives
    // "select a from t order by a limit 3".
    static const QRegularExpression rownum(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s*\\((.*)\\)\\s*(?:\\w+\\s+)?where\\s+rownum\\s*<=\\s*(\\d+)[\\s;]*$"), Options);
    const auto match = rownum.match(sql);
    if (!match.hasMatch())
        return sql;
    return WithLimit(match.captured(1).trimmed(), match.captured(2));
}

bool IsIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The end of the quoted text or name that opens at start (past its closing quote; a doubled
// quote inside stays part of it), or the end of the statement when it is not closed.
qsizetype QuotedEnd(const QString &sql, qsizetype start)
{
    const QChar open = sql.at(start);
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    for (qsizetype i = start + 1; i < sql.size(); ++i) {
        if (sql.at(i) != close)
            continue;
        // A doubled quote, as in 'it''s', stays inside the text; a bracketed name ends at its
        // first ']'.
        if (close != QLatin1Char(']') && i + 1 < sql.size() && sql.at(i + 1) == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return sql.size();
}

bool IsQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[');
}

qsizetype SkipBlanks(const QString &sql, qsizetype i)
{
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    return i;
}

// Renames each call of IsNull, and on PostgreSQL each Like, outside quoted texts and names.
QString RewriteWords(const QString &sql, TSqlDialect target)
{
    const bool postgres = target == TSqlDialect::Postgres;
    QString out;
    out.reserve(sql.size() + 16);
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        if (IsQuote(c)) {
            const qsizetype end = QuotedEnd(sql, i);
            out.append(QStringView(sql).mid(i, end - i));
            i = end;
            continue;
        }
        if (!IsIdentifierChar(c)) {
            out.append(c);
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < sql.size() && IsIdentifierChar(sql.at(end)))
            ++end;
        const QStringView word = QStringView(sql).mid(i, end - i);
        // IsNull counts only as a whole word followed, after any blanks, by '('. SQLite's postfix
        // "a isnull" and a word such as isnull_flag are left alone.
        if (word.compare(QLatin1String("isnull"), Qt::CaseInsensitive) == 0 && SkipBlanks(sql, end) < sql.size()
            && sql.at(SkipBlanks(sql, end)) == QLatin1Char('(')) {
            out.append(postgres ? QStringLiteral("COALESCE") : QStringLiteral("ifnull"));
        } else if (postgres && word.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0) {
            out.append(QStringLiteral("ILIKE"));
            // Only a Like whose pattern literal follows directly gets ESCAPE ''; "name like ?"
            // becomes just "name ILIKE ?".
            const qsizetype literal = SkipBlanks(sql, end);
            if (literal < sql.size() && sql.at(literal) == QLatin1Char('\'')) {
                const qsizetype literalEnd = QuotedEnd(sql, literal);
                out.append(QStringView(sql).mid(end, literalEnd - end));
                // A pattern with an escape character of its own keeps it.
                const qsizetype next = SkipBlanks(sql, literalEnd);
                // An "escape" followed by an identifier character, as in escaped, is a different
                // word and does not count.
                if (QStringView(sql).mid(next, 6).compare(QLatin1String("escape"), Qt::CaseInsensitive) != 0
                    || (next + 6 < sql.size() && IsIdentifierChar(sql.at(next + 6))))
                    out.append(QStringLiteral(" ESCAPE ''"));
                end = literalEnd;
            }
        } else {
            out.append(word);
        }
        i = end;
    }
    return out;
}

} // namespace

// The type is trimmed and upper-cased, so " oracle " selects the ORACLE rewrite; an unknown type
// gets only the word pass.
TStatementAdapter::TStatementAdapter(QString dbType, TSqlDialect target)
    : m_dbType(std::move(dbType).trimmed().toUpper()), m_target(target)
{
}

QString TStatementAdapter::Translate(const QString &sql) const
{
    // Words are rewritten first, so the row-cap patterns see the renamed text.
    const QString statement = RewriteWords(sql, m_target);
    if (m_dbType == QLatin1String("DB2"))
        return Db2FetchFirst(statement);
    if (m_dbType == QLatin1String("ORACLE"))
        return OracleRownum(statement);
    if (m_dbType == QLatin1String("SQLSERVER"))
        return SqlServerTop(statement);
    return statement;
}
