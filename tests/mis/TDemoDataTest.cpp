/*
 * Checks the demo shop that seeding leaves in each store the suite runs on. Each test opens a
 * fresh host for the current store through On() and reads it with Select, which returns each row
 * as one string with its columns joined by '|'. The tests cover the system parameters the forms
 * read, the tree of trading partners, the months of bills, the open orders and the stored bill
 * template. The last test checks that seeding again is refused once a shop is present.
 */
#include "mis/store/DemoData.h"
#include "mis/store/TemplateStore.h"
#include "support/TBothStoresTest.h"
#include "support/TTestHost.h"
#include "support/TestPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The demo shop as each store holds it.
class DemoData : public TBothStoresTest {};

} // namespace

// A key may appear in integers without appearing in required, as psxzsl does, and the numeric
// check below still covers its presence.
TEST_P(DemoData, EveryParameterTheFormsRequireIsThereWithANumberWhereOneIsRead)
{
    TTestHost host(On());
    const char *required[] = {"dwlx", "qyny", "rqssj", "dybm", "dwmc", "ysjscdjdbm", "sjkbbh", "hykls", "ysqr", "sh", "dz",
                              "fgckjb", "sphsfs", "jsxtfs", "jjcbhsff", "sjcbhsff", "cbjzfs", "lxdh", "khh", "zh", "sljd",
                              "lskz", "psysjscdjd", "cskz", "zrrkz", "dddyhs", "brddyhs", "brdhscfs", "bcddyhs", "tjddyhs",
                              "bcdhscfs", "sgddyhs", "sgdhscfs", "ykddyhs", "ykdhscfs", "dbddyhs", "dbdhscfs", "jgddyhs",
                              "jgdhscfs", "tbddyhs", "tbdhscfs", "syddyhs", "sydhscfs", "ysddyhs", "ysdhscfs", "pdbdyhs",
                              "pdbhscfs", "thddyhs", "ptfpdyhs", "thcpbxxdythqd", "zjdyfs", "ddysfs", "hsdwh", "dpckbm",
                              "dpjfs", "thjjclfs", "ddyszzfs", "ddyxrqqy", "ysfs", "khzqqy", "zkhwlqy", "xsfkz", "hyklwms",
                              "yckqzj", "dqny"};
    const char *integers[] = {"fgckjb", "sphsfs", "jsxtfs", "jjcbhsff", "sjcbhsff", "psxzsl", "xsxzsl", "jhxzsl", "cbjzfs",
                              "dddyhs", "spfzflx", "brddyhs", "bcddyhs", "tjddyhs", "sgddyhs", "ykddyhs", "dbddyhs",
                              "jgddyhs", "tbddyhs", "syddyhs", "ysddyhs", "pdbdyhs", "thddyhs", "ptfpdyhs", "ddyszzfs",
                              "ddyxrqqy", "ysfs", "hykxc", "xsfkz", "psfpbdyhs", "sljd", "xpdjmrsl"};
    // Expecting the count "1" rejects both a missing parameter row and a duplicated one.
    for (const char *key : required)
        EXPECT_EQ(host.Select(QStringLiteral("select count(*) from tbSysMsg where f_csmc=?"), {QString::fromLatin1(key)}),
                  QStringList{QStringLiteral("1")})
            << key;
    for (const char *key : integers) {
        bool isNumber = false;
        host.Select(QStringLiteral("select f_csz from tbSysMsg where f_csmc=?"), {QString::fromLatin1(key)}).value(0).toDouble(&isNumber);
        EXPECT_TRUE(isNumber) << key;
    }
    // Ordering by f_csmc sorts the names as dqny, dwlx, dybm, qyny, so the expected values pair up
    // in that order: dqny 200503, dwlx 01, dybm 01, qyny 200409.
    EXPECT_EQ(host.Select(QStringLiteral("select f_csz from tbSysMsg where f_csmc in ('dwlx','dybm','qyny','dqny') order by f_csmc")),
              (QStringList{QStringLiteral("200503"), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("200409")}));
}

// Each of the three partner types must have 4 records at level 1, 24 at level 2 and 672 at level
// 3, with f_mj set only on level 3; 24 is 4×6 and 672 is 24×28.
TEST_P(DemoData, TradingPartnersFormAThreeLevelTreeOfEveryType)
{
    TTestHost host(On());
    EXPECT_EQ(host.Select(QStringLiteral("select f_cslx, f_jb, f_mj, count(*) from tbcsda group by 1,2,3 order by 1,2,3")),
              (QStringList{QStringLiteral("0|1|0|4"), QStringLiteral("0|2|0|24"), QStringLiteral("0|3|1|672"),
                           QStringLiteral("1|1|0|4"), QStringLiteral("1|2|0|24"), QStringLiteral("1|3|1|672"),
                           QStringLiteral("2|1|0|4"), QStringLiteral("2|2|0|24"), QStringLiteral("2|3|1|672")}));
    // Every record below the top has exactly one parent: a record one level up whose code begins its own.
    EXPECT_EQ(host.Select(QStringLiteral("select count(*) from tbcsda c where c.f_jb>1 and (select count(*) from tbcsda p"
                                         " where p.f_jb=c.f_jb-1 and p.f_cslx=c.f_cslx and substr(c.f_csbm,1,length(p.f_csbm))=p.f_csbm)<>1")),
              QStringList{QStringLiteral("0")});
    // Both columns must be non-empty in every partner record, on every level and for every type.
    EXPECT_EQ(host.Select(QStringLiteral("select count(*) from tbcsda where f_csmc='' or f_zjf=''")), QStringList{QStringLiteral("0")});
}

// ExistingMonths must report exactly these three months, in ascending order, for the bill tables
// to exist.
TEST_P(DemoData, OpenOrdersBillsOfSeveralMonthsAndTheBillTemplate)
{
    TTestHost host(On());
    EXPECT_EQ(host.Database().ExistingMonths(),
              (QStringList{QStringLiteral("200501"), QStringLiteral("200502"), QStringLiteral("200503")}));
    // The single row must show both conditions true: among the joined lines of orders that match
    // this type, state and f_chbm there are at least four distinct f_rhbm, and at least one f_dhsl
    // is negative.
    EXPECT_EQ(host.Select(QStringLiteral("select count(distinct f_rhbm) >= 4, min(f_dhsl) < 0 from tbspddzb zb join tbspddcb cb"
                                         " on cb.f_djh=zb.f_djh where zb.f_ddlx='5' and zb.f_ddzt='1' and zb.f_chbm='01'")),
              QStringList{QStringLiteral("1|1")});
    // The month's bill headers must carry exactly these three distinct f_trbz values.
    EXPECT_EQ(host.Select(QStringLiteral("select distinct f_trbz from tb200503_Yskmxzb order by 1")),
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(host.Select(QStringLiteral("select count(*) from tbsfxmda where f_sfxmbm='0001'")), QStringList{QStringLiteral("1")});

    // The expected template is the resource embedded in the build, and what the database exports
    // must equal it byte for byte.
    QFile file(QString::fromLatin1(DemoTemplateResource));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the build did not embed the advance-receipt template";
    auto stored = ExportTemplate(host.Database(), QStringLiteral("预收款单"));
    ASSERT_TRUE(stored) << stored.Error().toStdString();
    EXPECT_EQ(*stored, file.readAll());
}

// A second seed must fail with a non-empty message. tbbmda must still hold six rows afterwards, so
// the refused seed inserted nothing.
TEST_P(DemoData, ADatabaseThatHoldsAShopIsNotSeededAgain)
{
    TTestHost host(On());
    auto again = SeedDemoData(host.Database());
    ASSERT_FALSE(again);
    EXPECT_FALSE(again.Error().isEmpty());
    EXPECT_EQ(host.Select(QStringLiteral("select count(*) from tbbmda")), QStringList{QStringLiteral("6")});
}

INSTANTIATE_TEST_SUITE_P(Stores, DemoData, TTestHost::BothStores(), TTestHost::StoreName);
