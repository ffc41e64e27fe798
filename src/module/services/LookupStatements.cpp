/*
 * Builds the SELECT texts for the partner (tbcsda), payment-method (tbzffs) and
 * receipt/payment-item (tbsfxmda) lookups, shaped to the database type string the caller passes.
 * Each piece of search text goes through LikePattern, which escapes wildcard characters with "!"
 * and quotes the text with SqlLiteralText. ManufacturerGroup and SearchKind split one manufacturer
 * mode number in two: mode / 3 picks the record-type filter and column captions, and mode % 3
 * picks the column that is matched. The functions are independent and only return text; none of
 * them runs a query.
 */
#include "LookupStatements.h"

#include "module/common/Global.h"

namespace LookupSql {

namespace {

// The columns every partner list statement returns. ManufacturerSearch and ManufacturerLevel both
// select these, so callers that read f_mj or f_zjf by name depend on this list.
const QString PartnerColumns = QStringLiteral("f_csbm,f_csmc,f_zjf,f_mj,f_kzbz,f_lxr,f_dh,f_Cz,f_sh");

QString Normalised(const QString &dbType)
{
    // Trimmed and upper-cased, so " oracle " compares equal to "ORACLE".
    return dbType.trimmed().toUpper();
}

// The same character is written before each escaped character and named in the ESCAPE clause.
// Because of that, it is also escaped itself wherever it appears in the text.
constexpr QChar EscapeCharacter = u'!';

// The flat lookups share one shape: code and name of table, the name or the code as a prefix.
QString FlatSearch(const QString &dbType, const QString &table, const QString &codeColumn, const QString &nameColumn,
                   quint8 mode, const QString &text)
{
    // Mode 1 matches the name column; every other mode, 0 and 2 included, matches the code.
    // Example: table tbzffs, mode 1, text "现" gives "Select f_zffsbm,f_zffsmc from tbzffs where
    // f_zffsmc Like '现%' order by f_zffsbm ".
    const QString &column = mode == 1 ? nameColumn : codeColumn;
    return QStringLiteral("Select %1,%2 from %3 where %4 Like ").arg(codeColumn, nameColumn, table, column)
           + LikePattern(dbType, QString(), text, QStringLiteral("%")) + QStringLiteral(" order by ") + codeColumn
           + QLatin1Char(' ');
}

} // namespace

std::optional<TManufacturerGroup> ManufacturerGroup(quint8 mode)
{
    // Modes 0–2 give group 0, 3–5 group 1, 6–8 group 2 and 9–11 group 3; 12 and above give
    // nullopt. Example: mode 7 gives 7 / 3 = 2, the f_cslx='1' group with the customer captions.
    switch (mode / 3) {
    case 0:
        return TManufacturerGroup{QStringLiteral("f_cslx='0' or f_cslx='1' or f_cslx='2'"), QStringLiteral("厂商编码"),
                                  QStringLiteral("厂商名称")};
    case 1:
        return TManufacturerGroup{QStringLiteral("f_cslx='0'"), QStringLiteral("供应商编码"),
                                  QStringLiteral("供应商名称")};
    case 2:
        return TManufacturerGroup{QStringLiteral("f_cslx='1'"), QStringLiteral("客户编码"), QStringLiteral("客户名称")};
    case 3:
        return TManufacturerGroup{QStringLiteral("f_cslx='2'"), QStringLiteral("生产厂商编码"),
                                  QStringLiteral("生产厂商名称")};
    default:
        return std::nullopt;
    }
}

TSearchKind SearchKind(quint8 mode)
{
    // The remainder picks the kind within a group. Example: mode 7 gives 1 (ByName), mode 5 gives
    // 2 (ByMnemonic), and modes 0, 3, 6 and 9 give ByCode.
    switch (mode % 3) {
    case 1:
        return TSearchKind::ByName;
    case 2:
        return TSearchKind::ByMnemonic;
    default:
        return TSearchKind::ByCode;
    }
}

QString LikePattern(const QString &dbType, const QString &before, const QString &text, const QString &after)
{
    // DB2 and ORACLE refuse an escape before any other character, so "[" is escaped only where
    // it is a wildcard.
    const bool bracket = Normalised(dbType) != QLatin1String("DB2") && Normalised(dbType) != QLatin1String("ORACLE");
    QString pattern;
    pattern.reserve(text.size() + 8);
    bool escaped = false;
    // Example: text "5%_a" becomes "5!%!_a" with escaped set. Under SQLSERVER, "[x" becomes "![x".
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == EscapeCharacter || (bracket && c == u'[')) {
            pattern.append(EscapeCharacter);
            escaped = true;
        }
        pattern.append(c);
    }
    // Only the pattern goes through SqlLiteralText. The before and after parts are added as they
    // are, so a "%" there stays a wildcard, and they must hold no single quote.
    const QString literal = QLatin1Char('\'') + before + SqlLiteralText(pattern) + after + QLatin1Char('\'');
    // The ESCAPE clause is added only when at least one character was escaped; plain text gives
    // the bare quoted literal.
    return escaped ? literal + QStringLiteral(" ESCAPE '") + EscapeCharacter + QLatin1Char('\'') : literal;
}

QString CurrentMonth()
{
    // Reads f_Csz of the tbSysMsg row named 'dqny'. LookupManufacturer only needs this query to
    // return a row before it lists anything.
    return QStringLiteral("Select f_Csz from tbSysMsg Where f_Csmc='dqny'");
}

QString ManufacturerSearch(const QString &dbType, TSearchKind kind, const QString &filter, const QString &text)
{
    // Any kind other than ByMnemonic matches f_csmc.
    const QString column = kind == TSearchKind::ByMnemonic ? QStringLiteral("f_zjf") : QStringLiteral("f_csmc");
    const QString body = PartnerColumns + QStringLiteral(" from tbcsda where (") + filter + QStringLiteral(") and  ")
                         + column + QStringLiteral(" Like ")
                         + LikePattern(dbType, QStringLiteral("%"), text, QStringLiteral("%"))
                         + QStringLiteral(" order by f_csbm");
    // The 1000-row cap per dialect: DB2 appends "fetch first", other types use "top", and ORACLE
    // wraps the ordered query so that rownum is counted after the order by.
    const QString type = Normalised(dbType);
    if (type == QLatin1String("DB2"))
        return QStringLiteral("Select ") + body + QStringLiteral(" fetch first 1000 row only");
    if (type == QLatin1String("ORACLE"))
        return QStringLiteral("Select * from (Select ") + body + QStringLiteral(" ) where rownum<=1000");
    return QStringLiteral("Select top 1000 ") + body + QLatin1Char(' ');
}

QString ManufacturerMinLevel(const QString &dbType, const QString &filter, const QString &codePrefix)
{
    // Gives the smallest f_jb among rows whose code starts with the prefix. When no row matches,
    // SQL's min returns one row with a null m_jb.
    return QStringLiteral("Select min(f_jb) as m_jb from tbcsda where (") + filter + QStringLiteral(") and f_csbm Like ")
           + LikePattern(dbType, QString(), codePrefix, QStringLiteral("%"));
}

QString ManufacturerLevel(const QString &dbType, const QString &filter, int level, const QString &codePrefix)
{
    // Lists the rows of exactly that level under the code prefix, with no row cap.
    return QStringLiteral("Select ") + PartnerColumns + QStringLiteral(" from tbcsda where (") + filter
           + QStringLiteral(") and f_jb=") + QString::number(level) + QStringLiteral(" and  f_csbm Like ")
           + LikePattern(dbType, QString(), codePrefix, QStringLiteral("%")) + QStringLiteral(" order by f_csbm ");
}

QString Manufacturer(const QString &code)
{
    // Matches the code exactly, without Like, and also returns f_jb and f_mj, which
    // AcceptSelection reads.
    return QStringLiteral("select f_csbm,f_csmc,f_zjf,f_jb,f_kzbz,f_lxr,f_dh,f_cz,f_sh,f_mj from tbcsda where f_csbm='")
           + SqlLiteralText(code) + QLatin1Char('\'');
}

QString PayModeSearch(const QString &dbType, quint8 mode, const QString &text)
{
    return FlatSearch(dbType, QStringLiteral("tbzffs"), QStringLiteral("f_zffsbm"), QStringLiteral("f_zffsmc"), mode, text);
}

QString PayInOutSearch(const QString &dbType, quint8 mode, const QString &text)
{
    return FlatSearch(dbType, QStringLiteral("tbsfxmda"), QStringLiteral("f_sfxmbm"), QStringLiteral("f_sfxmmc"), mode, text);
}

} // namespace LookupSql
