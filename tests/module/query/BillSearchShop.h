#pragma once

#include "support/TTestHost.h"

#include "platform/data/TDataSet.h"

#include <QString>
#include <QStringList>

// A small shop over a year boundary for the detail query: a real host (bare schema, clock
// 2004-01-15 10:30, accounting month 200401, books from 200310) with three departments, two
// customers, two payment methods and these advance-receipt bills (f_sfbz '0' unless noted):
//
//   month   bill        dept date      customer maker     state lines (method amount [cheque])
//   200311  0000000001  01   20031120  2101001  0001 张伟  1     01 100.00, 02 50.50 ZP1
//   200311  0000000002  02   20031119  2101002  0002 李娜  0     01 30.00
//   200312  0000000001  01   20031205  2101002  0002 李娜  0     01 200.00
//   200312  0000000002  02   20031231  2101002  0001 张伟  2     02 70.00
//   200312  0000000003  01   20031231  2101001  0001 张伟  0     01 5000.00   (f_sfbz '1')
//   200401  0000000001  01   20040105  2101001  0001 张伟  0     01 10.00
//   200401  0000000002  03   20040106  2101001  0001 张伟  0     01 999.00
class TBillSearchShop {
public:
    // The shop in an SQLite file, or in a scratch schema of the run's PostgreSQL server.
    explicit TBillSearchShop(TSqlDialect store = TSqlDialect::Sqlite);

    TTestHost &Host() { return m_host; }

    // Runs a statement through QueryRecordset as the form sends it; fails the test when the
    // host refuses it.
    TDataSet Run(const QString &sql) const;
    // The rows as "f_djh|f_bmbm|f_bmmc|f_zdrq|f_csbm|f_zdrbm|f_zffsbm|f_zfje|f_trbz" lines.
    static QStringList Rows(const TDataSet &data);

    void AddBill(const QString &month, const QString &number, const QString &department, const QString &date,
                 const QString &customer, const QString &maker, const QString &state, const QString &flag = QStringLiteral("0"));
    void AddLine(const QString &month, const QString &number, const QString &department, int line, const QString &method,
                 double amount, const QString &cheque = {}, const QString &flag = QStringLiteral("0"));

private:
    TTestHost m_host;
};
