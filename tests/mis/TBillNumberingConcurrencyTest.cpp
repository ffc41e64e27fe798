/*
 * Checks that bills saved at the same moment by several processes each get their own number and
 * that none is lost. Four forked children each save 25 bills, each through its own database
 * connection and host service, into a month whose tables do not yet exist. Every child must exit
 * with a count of zero refusals. The parent then expects numbers 1 to 100 without gaps, 100
 * distinct remarks, and exactly one row in each of the two line tables under every header.
 */
#include "THostCalls.h"

#include "mis/store/TMisHostService.h"
#include "mis/store/TShopDatabase.h"
#include "support/TBothStoresTest.h"
#include "support/TTestHost.h"
#include "support/TestPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Processes times BillsEach gives the 100 bills every check below counts on.
constexpr int Processes = 4;
constexpr int BillsEach = 25;

// Tills saving at once, each a process of its own, on each store.
class TBillNumbering : public TBothStoresTest {};

// A child process: its own connection and host, saving bills as fast as it can.
[[noreturn]] void SaveBills(const QString &path, int process)
{
    // The child's exit status is its number of refused saves, 0 to 25, so zero means every bill
    // was taken.
    int failures = 0;
    {
        // The inner block ends before _exit, so host and connection are destroyed first; _exit
        // runs no destructors.
        auto db = TShopDatabase::Open(path);
        // 100 cannot be mistaken for a failure count, which is at most 25.
        if (!db)
            _exit(100);
        TRudoDispPtr host(new TMisHostService(**db, THostSettings{QStringLiteral("SQLSERVER"), QStringLiteral("200504"), {}}));
        for (int n = 0; n < BillsEach; ++n) {
            // The remark "P<process>-<n>", such as P2-7, is unique per bill, which the count of
            // distinct f_bz below relies on.
            const TBillBuilder bill = TBillBuilder(QStringLiteral("2101001"), QStringLiteral("01"), QStringLiteral("20050401"))
                                          .Remark(QStringLiteral("P%1-%2").arg(process).arg(n))
                                          .Item(QStringLiteral("0001"), 10 + n)
                                          .Payment(QStringLiteral("01"), 10 + n);
            if (!BillUpdate(host.Get(), 0, bill.Payments(), bill.Items()).Ok)
                ++failures;
        }
    }
    // _exit skips atexit handlers, so the forked copy of the test runner never runs the parent's
    // teardown.
    _exit(failures);
}

} // namespace

TEST_P(TBillNumbering, ProcessesSavingAtOnceNeverShareANumberAndLoseNoBill)
{
    // The month's tables do not exist yet: the first saves create them at once.
    TTestHost host(On({.YearMonth = QStringLiteral("200504"), .Demo = false}));
    QList<pid_t> children;
    for (int p = 0; p < Processes; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // SaveBills never returns, so only the parent reaches the append.
        if (pid == 0)
            SaveBills(host.DatabasePath(), p);
        children.append(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        // A non-zero status is either refused saves or, with 100, a database that would not open.
        EXPECT_EQ(WEXITSTATUS(status), 0) << "bills refused in a child";
    }

    ASSERT_TRUE(host.Database().EnsureMonthTables(QStringLiteral("200504")));
    const QStringList numbers = host.Select(QStringLiteral("select f_djh from tb200504_Yskmxzb order by f_djh"));
    ASSERT_EQ(numbers.size(), Processes * BillsEach);
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers.at(i), QString::number(i + 1).rightJustified(10, QLatin1Char('0')));
    EXPECT_EQ(host.Select(QStringLiteral("select count(distinct f_bz) from tb200504_Yskmxzb")),
              QStringList{QString::number(Processes * BillsEach)});
    // Every header must have exactly one tb200504_yskmxcb row and one tb200504_Ysfxmmx row, so no
    // bill lost or shared a line.
    EXPECT_EQ(host.Select(QStringLiteral("select count(*) from tb200504_Yskmxzb zb where"
                                         " (select count(*) from tb200504_yskmxcb cb where cb.f_djh=zb.f_djh)=1"
                                         " and (select count(*) from tb200504_Ysfxmmx x where x.f_djh=zb.f_djh)=1")),
              QStringList{QString::number(Processes * BillsEach)});
}

INSTANTIATE_TEST_SUITE_P(Stores, TBillNumbering, TTestHost::BothStores(), TTestHost::StoreName);
