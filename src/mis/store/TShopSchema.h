#pragma once

#include "TSqlDialect.h"

#include <QString>
#include <QStringList>

// The shop database's tables: the master and parameter tables that exist once, the bill-number
// counter, and the tables that exist once per accounting month (bill headers, payment lines,
// receivable-item lines and the month copies of the sales orders). It only writes the DDL, the
// same tables for both stores; TShopDatabase runs it. On PostgreSQL text columns compare and sort
// byte by byte (COLLATE "C") as SQLite's do, REAL is DOUBLE PRECISION, the no-case key of
// tbSysMsg is a plain key, and tbbbmb carries a column rowid (bigserial) that keeps the stored
// order as SQLite's rowid does.
class TShopSchema {
public:
    // 2: bill headers keep who voided a bill and when (f_zfrbm, f_zfrmc, f_zfsj).
    // 3: the bill-number counter.
    static constexpr int Version = 3;
    // The last bill number allocated per month: f_ny (yyyymm), f_djh (a number).
    static constexpr const char *NumberCounterTable = "tbdjhfp";

    // Suffixes of the month tables, spelled as the tables are created: tb<yyyymm>_<suffix>.
    static const QStringList &MonthSuffixes();

    static QStringList BaseStatements(TSqlDialect dialect = TSqlDialect::Sqlite);
    static QStringList MonthStatements(const QString &month, TSqlDialect dialect = TSqlDialect::Sqlite);
    // What brings a bill header table of an older shop with these columns up to date.
    static QStringList UpgradeHeaderTable(const QString &table, const QStringList &columns,
                                          TSqlDialect dialect = TSqlDialect::Sqlite);
    // The month's secondary indexes (part of MonthStatements): bill headers by department and
    // number and by date and number, item lines by customer and order. The month queries over
    // headers and payment lines also use the primary keys (number, department, flag [, line]).
    // A shop opened by this host gets any of them its months lack.
    static QStringList MonthIndexStatements(const QString &month, TSqlDialect dialect = TSqlDialect::Sqlite);
    // The names of the month's tables and of its secondary indexes, as MonthStatements creates
    // them: what a month that has everything has.
    static QStringList MonthObjectNames(const QString &month);
    // The tables that exist once, the counter among them, in the order they are created.
    static const QStringList &BaseTables();

    // Six digits yyyymm with a month 01..12.
    static bool IsMonth(const QString &text);
    static QString MonthTable(const QString &month, const QString &suffix);
    // Every valid month whose tables the statement names (tb<yyyymm>_<suffix>, any letter case).
    static QStringList MonthsNamedIn(const QString &sql);
};
