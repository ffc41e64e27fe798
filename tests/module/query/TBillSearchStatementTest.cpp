// The detail query's statements, built for every mode and run on the real host over a small
// shop whose bills cross the year boundary 2003/2004.
#include "BillSearchShop.h"

#include "module/query/TBillSearchStatement.h"

#include "support/TBothStoresTest.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

// Builds a range from eight-digit yyyymmdd strings.
TBillSearchRange Range(const char *begin, const char *end)
{
    return {QString::fromLatin1(begin), QString::fromLatin1(end)};
}

// The statements run on each store the shop may live in: an SQLite file and a PostgreSQL server.
class BillSearchOnStore : public TBothStoresTest {};

} // namespace

// The design's worked example: mode 4, 2003-11-20 to 2004-01-05, 部门编码 等于 01.
TEST_P(BillSearchOnStore, WorkedExampleIsSentAsWrittenAndSumsTheDepartmentOverThreeMonths)
{
    // One month's statement; %1 becomes the yyyymm table prefix. Mode 4 groups each month by
    // department, and the condition sits in its own parentheses after the date range.
    const QString month = QStringLiteral(
        "select '' f_djh,0 f_dnxh,zb.f_bmbm,bmda.f_bmmc,'' f_sfbz,'' f_zdrq,'' f_csbm,'' f_csmc,'' f_zdrbm,'' f_zdrmc,"
        "'' f_zffsbm,'' f_zffsmc,'' f_zph,sum(cb.f_zfje) f_zfje,'' f_bz,'' f_trbz  from tb%1_yskmxzb zb left join tbbmda "
        "bmda on bmda.f_bmbm=zb.f_bmbm left join tbcsda csda on csda.f_csbm=zb.f_csbm,tb%1_yskmxcb cb left join tbzffs "
        "zffsda on zffsda.f_zffsbm=cb.f_zffsbm where zb.f_djh=cb.f_djh and zb.f_bmbm=cb.f_bmbm and zb.f_sfbz=cb.f_sfbz "
        "and zb.f_sfbz='0' and zb.f_zdrq>='20031120' and zb.f_zdrq<='20040105' and (( zb.f_Bmbm = '01' )) Group by "
        "zb.f_bmbm,bmda.f_bmmc");
    // The outer select unions the months oldest first, then regroups and re-sums the per-month
    // sums through the stemp alias.
    const QString expected =
        QStringLiteral("select '' f_djh,0 f_dnxh,f_bmbm,f_bmmc,'' f_sfbz,'' f_zdrq,'' f_csbm,'' f_csmc,'' f_zdrbm,"
                       "'' f_zdrmc,'' f_zffsbm,'' f_zffsmc,'' f_zph,sum(f_zfje) f_zfje,'' f_bz,'' f_trbz from (")
        + month.arg(QStringLiteral("200311")) + QStringLiteral(" Union All ") + month.arg(QStringLiteral("200312"))
        + QStringLiteral(" Union All ") + month.arg(QStringLiteral("200401"))
        + QStringLiteral(") stemp Group by stemp.f_bmbm,stemp.f_bmmc order by stemp.f_bmbm");
    // The surrounding spaces of the condition are trimmed and it is wrapped in one more pair of
    // parentheses, giving "(( zb.f_Bmbm = '01' ))".
    const QString sql = TBillSearchStatement::Build(4, Range("20031120", "20040105"), QStringLiteral(" ( zb.f_Bmbm = '01' ) "));
    EXPECT_EQ(sql, expected);

    TBillSearchShop shop(GetParam());
    // Department 01 within the range: 100 + 50.50 + 200 + 10 = 360.50.
    EXPECT_EQ(TBillSearchShop::Rows(shop.Run(sql)), QStringList{"|01|百货部|||||360.50|"});
}

TEST(BillSearchStatement, MonthsOfTheRangeAreUnitedOldestFirst)
{
    // A single month gives no union, names its table once and produces no empty month prefix.
    const QString one = TBillSearchStatement::Build(0, Range("20031201", "20031231"), {});
    EXPECT_FALSE(one.contains(QStringLiteral(" Union All ")));
    EXPECT_EQ(one.count(QStringLiteral("tb200312_yskmxzb")), 1);
    EXPECT_FALSE(one.contains(QStringLiteral("tb000000")));

    // Two days that straddle the year still give two months, joined by one union; mode 0 selects
    // lines and orders them by date and bill.
    const QString two = TBillSearchStatement::Build(0, Range("20031231", "20040101"), {});
    EXPECT_EQ(two.count(QStringLiteral(" Union All ")), 1);
    EXPECT_LT(two.indexOf(QStringLiteral("tb200312_yskmxcb")), two.indexOf(QStringLiteral("tb200401_yskmxzb")));
    EXPECT_TRUE(two.startsWith(QStringLiteral("select * from (select zb.f_djh,cb.f_dnxh,")));
    EXPECT_TRUE(two.endsWith(QStringLiteral("<='20040101' ) stemp order by f_zdrq,f_djh")));
}

TEST(BillSearchStatement, EmptyConditionLeavesTheRangeFollowedByTheGroupBy)
{
    // A condition made only of spaces counts as empty; mode 3 then keeps just its group by.
    EXPECT_EQ(TBillSearchStatement::Condition(0, QStringLiteral("   ")), QString());
    EXPECT_EQ(TBillSearchStatement::Condition(3, {}), QStringLiteral(" Group by zb.f_zdrq"));
    // The two spaces are the range's end followed by the group by's own leading space.
    EXPECT_TRUE(TBillSearchStatement::Build(3, Range("20031201", "20031231"), {})
                    .contains(QStringLiteral("zb.f_zdrq<='20031231'  Group by zb.f_zdrq) stemp Group by stemp.f_zdrq ")));
}

// Each mode over 2003-11-01 .. 2004-01-15: void and confirmed bills count, the bill with
// f_sfbz '1' never does; the summary modes sum over the months.
TEST_P(BillSearchOnStore, EveryModeRunsOnTheHostAndSumsOverTheMonths)
{
    TBillSearchShop shop(GetParam());
    struct Case {
        int Mode;
        QStringList Rows;
    };
    // Mode 1 sums each bill's lines (100 + 50.50 = 150.50). Mode 2 sums by the fifth key, where
    // 0001 has 100 + 50.50 + 70 + 10 + 999 = 1229.50. Mode 5 sums by the fourth, where 2101002 has
    // 30 + 200 + 70 = 300.
    const QList<Case> cases{
        {0,
         {"0000000002|02|家电部|20031119|2101002|0002|01|30.00|否", "0000000001|01|百货部|20031120|2101001|0001|01|100.00|是",
          "0000000001|01|百货部|20031120|2101001|0001|02|50.50|是", "0000000001|01|百货部|20031205|2101002|0002|01|200.00|否",
          "0000000002|02|家电部|20031231|2101002|0001|02|70.00|是", "0000000001|01|百货部|20040105|2101001|0001|01|10.00|否",
          "0000000002|03|食品部|20040106|2101001|0001|01|999.00|否"}},
        {1,
         {"0000000002|02|家电部|20031119||||30.00|", "0000000001|01|百货部|20031120||||150.50|",
          "0000000001|01|百货部|20031205||||200.00|", "0000000002|02|家电部|20031231||||70.00|",
          "0000000001|01|百货部|20040105||||10.00|", "0000000002|03|食品部|20040106||||999.00|"}},
        {2, {"|||||0001||1229.50|", "|||||0002||230.00|"}},
        {3,
         {"|||20031119||||30.00|", "|||20031120||||150.50|", "|||20031205||||200.00|", "|||20031231||||70.00|",
          "|||20040105||||10.00|", "|||20040106||||999.00|"}},
        {4, {"|01|百货部|||||360.50|", "|02|家电部|||||100.00|", "|03|食品部|||||999.00|"}},
        {5, {"||||2101001|||1159.50|", "||||2101002|||300.00|"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Mode);
        const TDataSet rows = shop.Run(TBillSearchStatement::Build(c.Mode, Range("20031101", "20040115"), {}));
        EXPECT_EQ(TBillSearchShop::Rows(rows), c.Rows);
        // Every mode returns the same sixteen columns, blanks included, so one grid layout serves
        // all of them.
        ASSERT_EQ(rows.FieldCount(), 16);
        // The summary rows still carry a name for the column they are grouped by.
        if (c.Mode == 2) {
            EXPECT_EQ(rows.Value(0, rows.IndexOfField(QStringLiteral("f_zdrmc"))).toString(), QStringLiteral("张伟"));
        }
        if (c.Mode == 5) {
            EXPECT_EQ(rows.Value(1, rows.IndexOfField(QStringLiteral("f_csmc"))).toString(), QStringLiteral("上海联华超市"));
        }
    }
}

// The condition applies to the raw lines inside every month, also in a summary mode.
TEST_P(BillSearchOnStore, ConditionFiltersTheLinesBeforeTheyAreSummed)
{
    TBillSearchShop shop(GetParam());
    // Lines of 60 or less are dropped before summing: 01 keeps 100 + 200 = 300, and 02 keeps only
    // 70.
    const QString sql = TBillSearchStatement::Build(4, Range("20031101", "20040115"), QStringLiteral("( cb.f_Zfje > 60 )"));
    EXPECT_EQ(TBillSearchShop::Rows(shop.Run(sql)),
              (QStringList{"|01|百货部|||||300.00|", "|02|家电部|||||70.00|", "|03|食品部|||||999.00|"}));
    // A range that holds no bills returns no rows rather than an error.
    EXPECT_EQ(shop.Run(TBillSearchStatement::Build(0, Range("20040107", "20040115"), {})).RecordCount(), 0);
}

TEST(BillSearchRange, RulesRefuseInTheirOrder)
{
    struct Case {
        const char *Begin, *End, *Warning;
    };
    // qyny 200401, server date 20040115
    for (const Case &c : std::vector<Case>{
             {"20031231", "20040110", "起始入账年月不能小于启用年月!"},
             {"20031231", "20040116", "起始入账年月不能小于启用年月!"},
             {"20040101", "20040116", "结束入账日期不能大于当前日期!"},
             {"20040116", "20040117", "结束入账日期不能大于当前日期!"},
             {"20040110", "20040109", "起始入账日期不能大于结束入账日期!"},
             {"20040101", "20040115", ""},
             {"20040115", "20040115", ""},
         })
        EXPECT_EQ(Range(c.Begin, c.End).Warning(QStringLiteral("200401"), QStringLiteral("20040115")),
                  QString::fromUtf8(c.Warning))
            << c.Begin << ".." << c.End;
}

TEST(BillSearchRange, DatesThatCannotBeWrittenAsEightDigitsAreRefused)
{
    // Valid dates become eight-digit strings, and LastMonth is the end date's yyyymm.
    const auto range = TBillSearchRange::FromDates(QDate(2003, 11, 20), QDate(2004, 1, 5));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->Begin, QStringLiteral("20031120"));
    EXPECT_EQ(range->LastMonth(), QStringLiteral("200401"));
    // A null date, or a year outside 0..9999, cannot be written as eight digits, so no range is
    // returned.
    EXPECT_FALSE(TBillSearchRange::FromDates(QDate(), QDate(2004, 1, 5)));
    EXPECT_FALSE(TBillSearchRange::FromDates(QDate(2004, 1, 5), QDate(-1, 1, 1)));
    EXPECT_FALSE(TBillSearchRange::FromDates(QDate(2004, 1, 5), QDate(10000, 1, 1)));
}

// Runs each TEST_P once per store that BothStores lists, naming the runs with StoreName.
INSTANTIATE_TEST_SUITE_P(Stores, BillSearchOnStore, TTestHost::BothStores(), TTestHost::StoreName);
