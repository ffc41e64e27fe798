#pragma once

#include <QString>
#include <QStringList>

// The shop database's tables: the master and parameter tables that exist once, and the tables
// that exist once per accounting month (bill headers, payment lines, receivable-item lines and
// the month copies of the sales orders). It only writes the DDL; TShopDatabase runs it.
class TShopSchema {
public:
    // 2: bill headers keep who voided a bill and when (f_zfrbm, f_zfrmc, f_zfsj).
    static constexpr int Version = 2;

    // Suffixes of the month tables, spelled as the tables are created: tb<yyyymm>_<suffix>.
    static const QStringList &MonthSuffixes();

    static QStringList BaseStatements();
    static QStringList MonthStatements(const QString &month);
    // What brings a bill header table of an older shop file with these columns up to date.
    static QStringList UpgradeHeaderTable(const QString &table, const QStringList &columns);
    // The month's secondary indexes (part of MonthStatements): bill headers by department and
    // number and by date and number, item lines by customer and order. The month queries over
    // headers and payment lines also use the primary keys (number, department, flag [, line]).
    // A shop opened by this host gets any of them its months lack.
    static QStringList MonthIndexStatements(const QString &month);

    // Six digits yyyymm with a month 01..12.
    static bool IsMonth(const QString &text);
    static QString MonthTable(const QString &month, const QString &suffix);
    // Every valid month whose tables the statement names (tb<yyyymm>_<suffix>, any letter case).
    static QStringList MonthsNamedIn(const QString &sql);
};
