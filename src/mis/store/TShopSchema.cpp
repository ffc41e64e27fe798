/*
 * Builds the shop's DDL as text: the base tables, the five tables and three indexes each month
 * gets, and the ALTERs that bring an older month header up to date. Statements are written once in
 * SQLite's words, and ForDialect rewrites their types and collations for PostgreSQL. Month tables
 * are named tb + yyyymm + _ + suffix. MonthObjectNames parses the month statements back to list
 * what a complete month holds, and MonthsNamedIn finds the months a query refers to.
 */
#include "TShopSchema.h"

#include <QRegularExpression>

namespace {

// Text columns of the bill tables are never null: the module's "not in (select f_ddh ...)"
// would match nothing at all if one order number were null.
const char *const BillHeaderTable =
    "CREATE TABLE IF NOT EXISTS %1 ("
    " f_djh TEXT NOT NULL, f_bmbm TEXT NOT NULL, f_sfbz TEXT NOT NULL DEFAULT '0',"
    " f_zdrq TEXT NOT NULL DEFAULT '', f_csbm TEXT NOT NULL DEFAULT '',"
    " f_zdrbm TEXT NOT NULL DEFAULT '', f_zdrmc TEXT NOT NULL DEFAULT '',"
    " f_bz TEXT NOT NULL DEFAULT '', f_trbz TEXT NOT NULL DEFAULT '0',"
    " f_zfrbm TEXT NOT NULL DEFAULT '', f_zfrmc TEXT NOT NULL DEFAULT '', f_zfsj TEXT NOT NULL DEFAULT '',"
    " PRIMARY KEY (f_djh, f_bmbm, f_sfbz), UNIQUE (f_djh))";

// %1 is the line table and %2 the header it references. Deleting a header deletes its payment
// lines through the cascade, and f_dnxh completes the key.
const char *const PaymentLineTable =
    "CREATE TABLE IF NOT EXISTS %1 ("
    " f_djh TEXT NOT NULL, f_bmbm TEXT NOT NULL, f_sfbz TEXT NOT NULL DEFAULT '0',"
    " f_dnxh INTEGER NOT NULL, f_zffsbm TEXT NOT NULL DEFAULT '', f_zfje REAL NOT NULL DEFAULT 0,"
    " f_zph TEXT NOT NULL DEFAULT '', f_czrbm TEXT NOT NULL DEFAULT '',"
    " f_czrmc TEXT NOT NULL DEFAULT '', f_czsj TEXT NOT NULL DEFAULT '',"
    " PRIMARY KEY (f_djh, f_bmbm, f_sfbz, f_dnxh),"
    " FOREIGN KEY (f_djh, f_bmbm, f_sfbz) REFERENCES %2 (f_djh, f_bmbm, f_sfbz) ON DELETE CASCADE)";

// Same key and cascade as the payment lines, against the same header.
const char *const ItemLineTable =
    "CREATE TABLE IF NOT EXISTS %1 ("
    " f_djh TEXT NOT NULL, f_bmbm TEXT NOT NULL, f_sfbz TEXT NOT NULL DEFAULT '0',"
    " f_dnxh INTEGER NOT NULL, f_csbm TEXT NOT NULL DEFAULT '', f_sfxmbm TEXT NOT NULL DEFAULT '',"
    " f_sfje REAL NOT NULL DEFAULT 0, f_hkye REAL NOT NULL DEFAULT 0, f_qtje REAL NOT NULL DEFAULT 0,"
    " f_qtze REAL NOT NULL DEFAULT 0, f_sfxmbz TEXT NOT NULL DEFAULT '', f_ddh TEXT NOT NULL DEFAULT '',"
    " PRIMARY KEY (f_djh, f_bmbm, f_sfbz, f_dnxh),"
    " FOREIGN KEY (f_djh, f_bmbm, f_sfbz) REFERENCES %2 (f_djh, f_bmbm, f_sfbz) ON DELETE CASCADE)";

// Sales-order headers and lines; the current tables and every month copy share this layout.
const char *const OrderHeaderTable =
    "CREATE TABLE IF NOT EXISTS %1 ("
    " f_djh TEXT NOT NULL, f_ddlx TEXT NOT NULL, f_dhbm TEXT NOT NULL, f_ddlb INTEGER NOT NULL DEFAULT 0,"
    " f_ddzt TEXT NOT NULL DEFAULT '1', f_rhbm TEXT NOT NULL DEFAULT '', f_chbm TEXT NOT NULL DEFAULT '',"
    " f_zdrq TEXT NOT NULL DEFAULT '',"
    " PRIMARY KEY (f_djh, f_ddlx, f_dhbm))";

// Order lines reference no header table, so nothing cascades to them.
const char *const OrderLineTable =
    "CREATE TABLE IF NOT EXISTS %1 ("
    " f_djh TEXT NOT NULL, f_ddlx TEXT NOT NULL, f_dhbm TEXT NOT NULL, f_dnxh INTEGER NOT NULL,"
    " f_spbm TEXT NOT NULL DEFAULT '', f_dhsl REAL NOT NULL DEFAULT 0, f_dhje REAL NOT NULL DEFAULT 0,"
    " f_dhsj REAL NOT NULL DEFAULT 0,"
    " PRIMARY KEY (f_djh, f_ddlx, f_dhbm, f_dnxh))";

// Each arg fills the lowest placeholder left. For payment lines, a = tb202401_yskmxcb fills %1 and
// b = tb202401_Yskmxzb fills %2. With b empty, the second arg is not called.
QString Format(const char *pattern, const QString &a, const QString &b = {})
{
    QString text = QString::fromLatin1(pattern).arg(a);
    return b.isEmpty() ? text : text.arg(b);
}

// The same DDL in PostgreSQL's words.
QStringList ForDialect(QStringList statements, TSqlDialect dialect)
{
    // SQLite statements come back exactly as written.
    if (dialect != TSqlDialect::Postgres)
        return statements;
    static const QRegularExpression text(QStringLiteral("\\bTEXT\\b"));
    static const QRegularExpression real(QStringLiteral("\\bREAL\\b"));
    for (QString &statement : statements) {
        // COLLATE NOCASE is SQLite's own collation, so it is removed before TEXT is rewritten.
        statement.remove(QStringLiteral(" COLLATE NOCASE"));
        // Every TEXT column compares by the C collation. The \b boundaries keep TEXT inside a
        // longer identifier from being replaced.
        statement.replace(text, QStringLiteral("TEXT COLLATE \"C\""));
        // REAL is single precision on PostgreSQL, so it becomes DOUBLE PRECISION.
        statement.replace(real, QStringLiteral("DOUBLE PRECISION"));
    }
    return statements;
}

} // namespace

QStringList TShopSchema::UpgradeHeaderTable(const QString &table, const QStringList &columns, TSqlDialect dialect)
{
    // Version 2: who voided a bill and when.
    QStringList statements;
    // Adds only the void columns the table lacks, compared case-insensitively. A table with
    // f_zfrbm but not f_zfrmc or f_zfsj gets two ALTERs; an up-to-date table gets none.
    for (const char *column : {"f_zfrbm", "f_zfrmc", "f_zfsj"}) {
        if (!columns.contains(QString::fromLatin1(column), Qt::CaseInsensitive))
            statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT NOT NULL DEFAULT ''")
                              .arg(table, QString::fromLatin1(column));
    }
    // The ALTERs declare TEXT, so they pass through ForDialect like the CREATE statements.
    return ForDialect(statements, dialect);
}

const QStringList &TShopSchema::MonthSuffixes()
{
    // Tables are created with this mixed capitalisation. The catalog comparisons lowercase both
    // sides, and MonthsNamedIn ignores case.
    static const QStringList suffixes{QStringLiteral("Yskmxzb"), QStringLiteral("yskmxcb"),
                                      QStringLiteral("Ysfxmmx"), QStringLiteral("spddzb"),
                                      QStringLiteral("spddcb")};
    return suffixes;
}

const QStringList &TShopSchema::BaseTables()
{
    // The ten tables BaseStatements creates, in the same order.
    static const QStringList tables{QStringLiteral("tbSysMsg"), QStringLiteral("tbbmda"),   QStringLiteral("tbzyda"),
                                    QStringLiteral("tbcsda"),   QStringLiteral("tbzffs"),   QStringLiteral("tbsfxmda"),
                                    QStringLiteral("tbbbmb"),   QStringLiteral("tbspddzb"), QStringLiteral("tbspddcb"),
                                    QString::fromLatin1(NumberCounterTable)};
    return tables;
}

QStringList TShopSchema::BaseStatements(TSqlDialect dialect)
{
    // On PostgreSQL the template table gets a BIGSERIAL rowid, which SQLite tables have
    // implicitly. The %1 of the tbbbmb statement takes either this or nothing.
    const QString templateOrder = dialect == TSqlDialect::Postgres ? QStringLiteral("rowid BIGSERIAL, ") : QString();
    // The counter's BIGINT column is left alone, because only TEXT and REAL are rewritten.
    return ForDialect({
        QStringLiteral("CREATE TABLE IF NOT EXISTS tbSysMsg (f_csmc TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                       " f_csz TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS tbbmda (f_bmbm TEXT NOT NULL PRIMARY KEY,"
                       " f_bmmc TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS tbzyda (f_zybm TEXT NOT NULL PRIMARY KEY,"
                       " f_zymc TEXT NOT NULL DEFAULT '', f_bmbm TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS tbcsda (f_csbm TEXT NOT NULL PRIMARY KEY,"
                       " f_csmc TEXT NOT NULL DEFAULT '', f_zjf TEXT NOT NULL DEFAULT '',"
                       " f_cslx TEXT NOT NULL DEFAULT '1', f_jb INTEGER NOT NULL DEFAULT 1,"
                       " f_mj INTEGER NOT NULL DEFAULT 1, f_kzbz INTEGER NOT NULL DEFAULT 0,"
                       " f_lxr TEXT NOT NULL DEFAULT '', f_dh TEXT NOT NULL DEFAULT '',"
                       " f_cz TEXT NOT NULL DEFAULT '', f_sh TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS tbcsda_jb ON tbcsda (f_jb, f_csbm)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS tbzffs (f_zffsbm TEXT NOT NULL PRIMARY KEY,"
                       " f_zffsmc TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS tbsfxmda (f_sfxmbm TEXT NOT NULL PRIMARY KEY,"
                       " f_sfxmmc TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS tbbbmb (%1f_djmc TEXT NOT NULL, f_reportname TEXT NOT NULL,"
                       " f_reportinfo TEXT NOT NULL DEFAULT '#', PRIMARY KEY (f_djmc, f_reportname))")
            .arg(templateOrder),
        Format(OrderHeaderTable, QStringLiteral("tbspddzb")),
        Format(OrderLineTable, QStringLiteral("tbspddcb")),
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (f_ny TEXT NOT NULL PRIMARY KEY, f_djh BIGINT NOT NULL DEFAULT 0)")
            .arg(QString::fromLatin1(NumberCounterTable)),
    }, dialect);
}

QStringList TShopSchema::MonthStatements(const QString &month, TSqlDialect dialect)
{
    // The header name is built once because both line tables' foreign keys reference it.
    const QString header = MonthTable(month, QStringLiteral("Yskmxzb"));
    const QString payments = MonthTable(month, QStringLiteral("yskmxcb"));
    const QString items = MonthTable(month, QStringLiteral("Ysfxmmx"));
    // The five tables come before the three indexes, since each index needs its table.
    return ForDialect({
                          Format(BillHeaderTable, header),
                          Format(PaymentLineTable, payments, header),
                          Format(ItemLineTable, items, header),
                          Format(OrderHeaderTable, MonthTable(month, QStringLiteral("spddzb"))),
                          Format(OrderLineTable, MonthTable(month, QStringLiteral("spddcb"))),
                      },
                      dialect)
           + MonthIndexStatements(month, dialect);
}

QStringList TShopSchema::MonthIndexStatements(const QString &month, TSqlDialect dialect)
{
    const QString header = MonthTable(month, QStringLiteral("Yskmxzb"));
    const QString items = MonthTable(month, QStringLiteral("Ysfxmmx"));
    // Index names are the table name plus _bm, _rq or _cs, for example tb202401_Yskmxzb_bm.
    return ForDialect({
                          QStringLiteral("CREATE INDEX IF NOT EXISTS %1_bm ON %1 (f_bmbm, f_djh)").arg(header),
                          QStringLiteral("CREATE INDEX IF NOT EXISTS %1_rq ON %1 (f_zdrq, f_djh)").arg(header),
                          QStringLiteral("CREATE INDEX IF NOT EXISTS %1_cs ON %1 (f_csbm, f_ddh)").arg(items),
                      },
                      dialect);
}

QStringList TShopSchema::MonthObjectNames(const QString &month)
{
    // The pattern is anchored at the statement's start, and \w+ stops at the first space. That
    // gives names like tb202401_Yskmxzb and tb202401_Yskmxzb_bm, which do not depend on the
    // dialect, since ForDialect rewrites only types and collations.
    static const QRegularExpression created(QStringLiteral("^CREATE (?:TABLE|INDEX) IF NOT EXISTS (\\w+)"));
    QStringList names;
    for (const QString &statement : MonthStatements(month)) {
        const auto match = created.match(statement);
        if (match.hasMatch())
            names.append(match.captured(1));
    }
    return names;
}

bool TShopSchema::IsMonth(const QString &text)
{
    // yyyymm with a year from 1900 to 2199 and a month from 01 to 12: 202401 passes, while 202400
    // and 230001 do not.
    static const QRegularExpression pattern(QStringLiteral("^(19|20|21)\\d{2}(0[1-9]|1[0-2])$"));
    return pattern.match(text).hasMatch();
}

QString TShopSchema::MonthTable(const QString &month, const QString &suffix)
{
    // From 202401 and Yskmxzb this gives tb202401_Yskmxzb. The month is not checked here.
    return QStringLiteral("tb%1_%2").arg(month, suffix);
}

QStringList TShopSchema::MonthsNamedIn(const QString &sql)
{
    // Case is ignored, and \b stops matches inside longer names: "FROM TB202401_YSKMXZB a JOIN
    // tb202401_ysfxmmx b" yields 202401, while tb202401_Yskmxzb_bm yields nothing.
    static const QRegularExpression pattern(QStringLiteral("\\btb(\\d{6})_(yskmxzb|yskmxcb|ysfxmmx|spddzb|spddcb)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList months;
    for (auto it = pattern.globalMatch(sql); it.hasNext();) {
        const QString month = it.next().captured(1);
        // Invalid months such as 209913 are skipped and duplicates are left out, keeping the order
        // in which months first appear.
        if (IsMonth(month) && !months.contains(month))
            months.append(month);
    }
    return months;
}
