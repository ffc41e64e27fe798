// The statement adapter, over any statement text and each database type the host may report
// (the input's first byte chooses). Properties: it never crashes; every quoted text of a
// statement whose quotes are balanced comes out unchanged and in the same order; a statement
// without the forms it rewrites comes out as it went in.
#include "FuzzCheck.h"

#include "mis/store/TStatementAdapter.h"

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
    static const TStatementAdapter adapters[] = {TStatementAdapter(QStringLiteral("SQLSERVER")),
                                                 TStatementAdapter(QStringLiteral("DB2")),
                                                 TStatementAdapter(QStringLiteral("ORACLE")),
                                                 TStatementAdapter(QStringLiteral("INFORMIX"))};
    const TStatementAdapter &adapter = adapters[data[0] % 4];
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString translated = adapter.Translate(sql);

    if (const auto before = QuotedTexts(sql)) {
        const auto after = QuotedTexts(translated);
        FUZZ_CHECK(after && *after == *before, adapter.DbType() + QStringLiteral(": quoted texts changed:\n") + sql + u'\n' + translated);
    }
    static const QRegularExpression rewritten(QStringLiteral("isnull|top|fetch|rownum"), QRegularExpression::CaseInsensitiveOption);
    if (!sql.contains(rewritten))
        FUZZ_CHECK(translated == sql, adapter.DbType() + QStringLiteral(": changed without a form to rewrite:\n") + sql + u'\n' + translated);
    return 0;
}
