// The statement adapter, over any statement text, each database type the host may report and
// each database the shop may live in (the input's first byte chooses). Properties: it never crashes; every quoted text of a
// statement whose quotes are balanced comes out unchanged and in the same order; a statement
// without the forms it rewrites comes out as it went in.
#include "FuzzCheck.h"

#include "mis/store/TStatementAdapter.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace {

// The texts in '...' in order, with the scanner the adapter uses ('...', "...", [...] quote;
// a doubled quote reopens at once). None when a quote is left open.
std::optional<QStringList> QuotedTexts(const QString &sql)
{
    QStringList texts;
    QChar quote;
    QString current;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) {
                if (quote == u'\'')
                    texts << current;
                quote = QChar();
                current.clear();
            } else {
                current += c;
            }
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'[')
            quote = c == u'[' ? QChar(u']') : c;
    }
    if (!quote.isNull())
        return std::nullopt;
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QList<TStatementAdapter> adapters = [] {
        QList<TStatementAdapter> all;
        for (const TSqlDialect target : {TSqlDialect::Sqlite, TSqlDialect::Postgres}) {
            for (const char *type : {"SQLSERVER", "DB2", "ORACLE", "INFORMIX"})
                all.append(TStatementAdapter(QString::fromLatin1(type), target));
        }
        return all;
    }();
    const TStatementAdapter &adapter = adapters.at(data[0] % adapters.size());
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString translated = adapter.Translate(sql);
    const QString where = adapter.DbType() + (adapter.Target() == TSqlDialect::Postgres ? QStringLiteral(" on PostgreSQL") : QString());

    // PostgreSQL's Like gains an escape clause with a literal of its own. The blank before it
    // may go where a rewrite trims a statement ("Select * from ( ESCAPE '') where rownum<=1"
    // becomes "ESCAPE '' limit 1").
    static const QRegularExpression escapeClause(QStringLiteral("\\s*ESCAPE ''"));
    const auto withoutEscape = [&adapter](QString text) {
        return adapter.Target() == TSqlDialect::Postgres ? text.remove(escapeClause) : text;
    };
    if (const auto before = QuotedTexts(withoutEscape(sql))) {
        const auto after = QuotedTexts(withoutEscape(translated));
        FUZZ_CHECK(after && *after == *before, where + QStringLiteral(": quoted texts changed:\n") + sql + u'\n' + translated);
    }
    static const QRegularExpression rewritten(QStringLiteral("isnull|top|fetch|rownum|like"), QRegularExpression::CaseInsensitiveOption);
    if (!sql.contains(rewritten))
        FUZZ_CHECK(translated == sql, where + QStringLiteral(": changed without a form to rewrite:\n") + sql + u'\n' + translated);
    return 0;
}
