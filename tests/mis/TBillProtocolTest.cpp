/*
 * Drives the host's bill calls through BillQuery and BillUpdate on each store, and checks both the
 * replies and the rows they leave. The calls covered are number allocation per month, the
 * navigation kinds, the advance balance, voiding, saving a changed bill, and refusing bad packets
 * with one message and nothing written. The fixture opens a test host per test with April 2005 as
 * the accounting month. Save and Query go through the protocol and return reply argument 1. SaveIn
 * stores through TBillStore directly, and Headers and Lines read the tables back as "|"-joined
 * rows.
 */
#include "THostCalls.h"

#include "mis/store/TBillWirePackets.h"
#include "mis/store/TBillStore.h"
#include "support/TBothStoresTest.h"
#include "support/TTestHost.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString Month = QStringLiteral("200504");

// The demo shop (bills up to March 2005) with April 2005 as the accounting month, on each store.
class TBillProtocol : public TBothStoresTest {
protected:
    void SetUp() override
    {
        TBothStoresTest::SetUp();
        // The base SetUp runs first; Host is made only when the store is not skipped, so a skipped
        // store opens no database.
        if (!IsSkipped())
            Host = std::make_unique<TTestHost>(On({.YearMonth = Month}));
    }

    std::unique_ptr<TTestHost> Host;

    QString Save(const TBillBuilder &bill)
    {
        // Kind 0 stores a new bill; a refusal fails the test and shows the reply's messages.
        const THostReply reply = BillUpdate(Host->Disp(), 0, bill.Payments(), bill.Items());
        EXPECT_TRUE(reply.Ok) << reply.Messages().join(QLatin1Char(';')).toStdString();
        // value(1) gives an empty variant when the reply has no second argument, so a refused save
        // returns an empty number.
        return reply.Args.value(1).toString();
    }
    // Stores a bill straight into any month, as an earlier session would have.
    QString SaveIn(const QString &month, const TBillBuilder &bill)
    {
        // The packets go straight to TBillStore, so the bill lands in the given month whatever the
        // accounting month is.
        auto record = TBillWirePackets::Read(bill.Payments(), bill.Items());
        EXPECT_TRUE(record) << record.Error().toStdString();
        auto number = TBillStore(Host->Database()).SaveNew(month, *record);
        EXPECT_TRUE(number) << number.Error().toStdString();
        // An empty number stands for a failed read or store; the EXPECTs above have already failed
        // the test.
        return number ? *number : QString();
    }
    QString Query(int kind, const QStringList &params)
    {
        const THostReply reply = BillQuery(Host->Disp(), kind, params);
        EXPECT_TRUE(reply.Ok) << reply.Messages().join(QLatin1Char(';')).toStdString();
        return reply.Args.value(1).toString();
    }
    QStringList Headers(const QString &month = Month)
    {
        // Creating the month's tables first lets a month with no saves read back as an empty list.
        EXPECT_TRUE(Host->Database().EnsureMonthTables(month));
        return Host->Select(QStringLiteral("select f_djh,f_bmbm,f_csbm,f_zdrq,f_trbz,f_bz from tb%1_Yskmxzb order by f_djh").arg(month));
    }
    QStringList Lines(const QString &number)
    {
        // Sorting on the first column descending puts the 'pay' rows before the 'item' rows, each
        // in f_dnxh order; ?1 binds the one number to both halves.
        return Host->Select(QStringLiteral("select 'pay',f_dnxh,f_zffsbm,f_zfje,f_zph from tb%1_yskmxcb where f_djh=?1"
                                          " union all select 'item',f_dnxh,f_sfxmbm,f_sfje,f_ddh from tb%1_Ysfxmmx"
                                          " where f_djh=?1 order by 1 desc,2")
                               .arg(Month),
                           {number});
    }
};

TBillBuilder Simple(const QString &date = QStringLiteral("20050405"), const QString &department = QStringLiteral("01"))
{
    // One item 0001 and one payment 01, both 100, for customer 2104020.
    return TBillBuilder(QStringLiteral("2104020"), department, date).Item(QStringLiteral("0001"), 100).Payment(QStringLiteral("01"), 100);
}

} // namespace

TEST_P(TBillProtocol, NumbersAreAllocatedPerMonthWhenABillIsStoredAndItComesBackWithNames)
{
    // On an empty month, kind 0 answers the first number.
    EXPECT_EQ(Query(0, {Month}), QStringLiteral("0000000001"));
    const TBillBuilder bill = TBillBuilder(QStringLiteral("2101001"))
                                  .Number(QStringLiteral("0000000099"))
                                  .Remark(QStringLiteral("春节备货"))
                                  .Item(QStringLiteral("0001"), 100)
                                  .Item(QStringLiteral("0002"), 50, QStringLiteral("2005030005"))
                                  .Payment(QStringLiteral("01"), 120)
                                  .Payment(QStringLiteral("02"), 30, QStringLiteral("ZP001"));
    // The packet asks for 0000000099, yet the new bill gets 0000000001: a new save takes the
    // allocated number, not the one sent.
    EXPECT_EQ(Save(bill), QStringLiteral("0000000001"));
    EXPECT_EQ(Query(0, {Month}), QStringLiteral("0000000002"));
    // June counts on its own: April's save leaves June at 1.
    EXPECT_EQ(Query(0, {QStringLiteral("200506")}), QStringLiteral("0000000001"));

    // Kind 5 loads a bill by month, department and number, with the payment packet in argument 1
    // and the item packet in argument 2.
    const THostReply loaded = BillQuery(Host->Disp(), 5, {Month, QStringLiteral("01"), QStringLiteral("0000000001")});
    ASSERT_TRUE(loaded.Ok);
    TDataSet payments = Packet(loaded.Args.at(1));
    TDataSet items = Packet(loaded.Args.at(2));
    ASSERT_EQ(payments.RecordCount(), 2);
    ASSERT_EQ(items.RecordCount(), 2);
    auto text = [](TDataSet &ds, const char *field) { return ds.FieldByName(QString::fromLatin1(field)).AsString(); };
    EXPECT_EQ(text(payments, "f_djh"), QStringLiteral("0000000001"));
    EXPECT_EQ(text(payments, "f_trbz"), QStringLiteral("0"));
    EXPECT_EQ(text(payments, "f_sfbz"), QStringLiteral("0"));
    EXPECT_EQ(text(payments, "f_bmmc"), QStringLiteral("百货一部"));
    EXPECT_EQ(text(payments, "f_csmc"), QStringLiteral("北京华联商贸有限公司"));
    EXPECT_EQ(text(payments, "f_cszjf"), QStringLiteral("BJHLSMYXGS"));
    EXPECT_EQ(text(payments, "f_bz"), QStringLiteral("春节备货"));
    EXPECT_EQ(text(payments, "f_czsj"), QStringLiteral("20050315103000"));
    // Moves to the second payment line, f_dnxh 1, the 30 paid by method 02.
    payments.Next();
    EXPECT_EQ(payments.FieldByName(QStringLiteral("f_dnxh")).AsInteger(), 1);
    EXPECT_EQ(text(payments, "f_zffsmc"), QStringLiteral("转账支票"));
    EXPECT_EQ(text(payments, "f_zph"), QStringLiteral("ZP001"));
    EXPECT_EQ(payments.FieldByName(QStringLiteral("f_zfje")).AsFloat(), 30);
    items.Next();
    EXPECT_EQ(text(items, "f_sfxmmc"), QStringLiteral("订金"));
    EXPECT_EQ(text(items, "f_ddh"), QStringLiteral("2005030005"));
    EXPECT_EQ(items.FieldByName(QStringLiteral("f_hkye")).AsFloat(), 100);
    EXPECT_EQ(items.FieldByName(QStringLiteral("f_qtje")).AsFloat(), 50);
    EXPECT_EQ(text(items, "f_zdrmc"), QStringLiteral("张伟"));

    // The same number under department 02 is not that department's bill, so the call fails with
    // one message.
    const THostReply unknown = BillQuery(Host->Disp(), 5, {Month, QStringLiteral("02"), QStringLiteral("0000000001")});
    EXPECT_FALSE(unknown.Ok);
    EXPECT_EQ(unknown.Messages().size(), 1);
}

// Numbers count on from the month's counter or from bills written past it (a shop from before
// the counter, rows copied in by other means); only ten-digit numbers can meet an allocated one.
TEST_P(TBillProtocol, NumbersCountOnFromTheCounterOrTheBillsWrittenPastItAndEndAtTheLast)
{
    // Each case writes header rows and an optional counter row, then expects the next number or
    // the used-up refusal.
    const struct {
        const char *Month;
        QStringList Stored; // header rows written straight into the table
        qint64 Counter;     // -1: no counter row
        const char *Next;   // nullptr: numbers used up
    } cases[] = {
        {"200601", {"0000000007", "99", "123456789012"}, -1, "0000000008"},
        {"200602", {"0000000007"}, 12, "0000000013"},
        {"200603", {"0000000020", "0000000003"}, 12, "0000000021"},
        {"200604", {"9999999998"}, -1, "9999999999"},
        {"200605", {"9999999999"}, -1, nullptr},
        {"200606", {}, 9999999999, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Month);
        const QString month = QString::fromLatin1(c.Month);
        ASSERT_TRUE(Host->Database().EnsureMonthTables(month));
        for (const QString &number : c.Stored)
            Host->Execute(QStringLiteral("INSERT INTO tb%1_Yskmxzb (f_djh,f_bmbm) VALUES (?,'01')").arg(month), {number});
        if (c.Counter >= 0)
            Host->Execute(QStringLiteral("INSERT INTO tbdjhfp (f_ny,f_djh) VALUES (?,?)"), {month, c.Counter});
        const QString date = month + QStringLiteral("05");
        if (c.Next) {
            EXPECT_EQ(Query(0, {month}), QString::fromLatin1(c.Next));
            // The number kind 0 announces is the one the next store takes.
            EXPECT_EQ(SaveIn(month, Simple(date)), QString::fromLatin1(c.Next));
            continue;
        }
        // The query and the store refuse with the same text, built from the month.
        const QString usedUp = month + QStringLiteral("月的单据号已经用完！");
        EXPECT_EQ(BillQuery(Host->Disp(), 0, {month}).Messages(), QStringList{usedUp});
        auto record = TBillWirePackets::Read(Simple(date).Payments(), Simple(date).Items());
        ASSERT_TRUE(record);
        auto refused = TBillStore(Host->Database()).SaveNew(month, *record);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.Error(), usedUp);
        // A refused store leaves the header count as it was, with no row added.
        EXPECT_EQ(Headers(month).size(), c.Stored.size()) << "nothing stored";
    }
}

TEST_P(TBillProtocol, NavigationFollowsBillNumbersOfOneDepartmentAndTheDeleteFlagSkipsVoidBills)
{
    // Bills 1 to 4 go to department 01, dated 0401, 0402, 0402 and 0405; bill 5 goes to department
    // 02, dated 0403. Bills 3 and 4 are then voided.
    Save(Simple(QStringLiteral("20050401")));
    Save(Simple(QStringLiteral("20050402")));
    Save(Simple(QStringLiteral("20050402")));
    Save(Simple(QStringLiteral("20050405")));
    Save(Simple(QStringLiteral("20050403"), QStringLiteral("02")));
    for (const char *number : {"0000000003", "0000000004"})
        ASSERT_TRUE(BillUpdate(Host->Disp(), 2, QString::fromLatin1(number), QStringLiteral("01")).Ok);

    const struct {
        int Kind;
        const char *Params; // after the month, "|"-separated
        const char *Expected;
    } cases[] = {
        {1, "01|0", "0000000001"},          {1, "01|1", "0000000001"},          {4, "01|0", "0000000004"},
        {4, "01|1", "0000000002"},          {4, "02|0", "0000000005"},          {2, "01|0000000004|0", "0000000003"},
        {2, "01|0000000004|1", "0000000002"}, {2, "01|0000000001|0", "0"},       {2, "01||0", "0"},
        {3, "01|0000000002|0", "0000000003"}, {3, "01|0000000002|1", "0"},       {3, "01|0000000001|1", "0000000002"},
        {3, "01||0", "0000000001"},          {6, "01|20050402|0", "0000000002"}, {6, "01|20050405|1", "0"},
        {6, "01|20050403|0", "0"},           {6, "02|20050403|0", "0000000005"}, {7, "01", "0000000004"},
        {7, "01|1", "0000000002"},           {7, "03|0", "0"},
    };
    for (const auto &c : cases) {
        QStringList params{Month};
        params += QString::fromLatin1(c.Params).split(QLatin1Char('|'));
        EXPECT_EQ(Query(c.Kind, params), QString::fromLatin1(c.Expected)) << "kind " << c.Kind << " " << c.Params;
    }
    // June holds no bills, so even the first is "0".
    EXPECT_EQ(Query(1, {QStringLiteral("200506"), QStringLiteral("01"), QStringLiteral("0")}), QStringLiteral("0"));

    // Kind 8 answers a packet of code and name per department; here 01 and 02, in code order.
    const THostReply departments = BillQuery(Host->Disp(), 8, {Month});
    ASSERT_TRUE(departments.Ok);
    TDataSet ds = Packet(departments.Args.at(1));
    ASSERT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.Value(0, 0).toString() + ds.Value(0, 1).toString(), QStringLiteral("01百货一部"));
    EXPECT_EQ(ds.Value(1, 0).toString() + ds.Value(1, 1).toString(), QStringLiteral("02百货二部"));
}

TEST_P(TBillProtocol, AdvanceBalanceSumsTheCustomersPaymentsAtTheDepartmentUpToTheMonthLeavingOutVoidBills)
{
    const QString customer = QStringLiteral("2204010");
    // Pays a with method 01 and, when b is over 0, b with method 03; the item carries a + b.
    auto bill = [&](const QString &department, double a, double b = 0) {
        TBillBuilder builder(customer, department);
        builder.Item(QStringLiteral("0001"), a + b).Payment(QStringLiteral("01"), a);
        if (b > 0)
            builder.Payment(QStringLiteral("03"), b);
        return builder;
    };
    // February, department 01: 100, which counts toward April.
    SaveIn(QStringLiteral("200502"), bill(QStringLiteral("01"), 100));
    Save(bill(QStringLiteral("01"), 200, 50));
    const QString voided = Save(bill(QStringLiteral("01"), 80));
    ASSERT_TRUE(BillUpdate(Host->Disp(), 2, voided, QStringLiteral("01")).Ok);
    Save(bill(QStringLiteral("02"), 40));
    // May's 1000 lies past April and is left out.
    SaveIn(QStringLiteral("200505"), bill(QStringLiteral("01"), 1000));

    const THostReply balance = BillQuery(Host->Disp(), 9, {Month, QStringLiteral("01"), customer});
    ASSERT_TRUE(balance.Ok);
    // April for department 01 sums 100 from February and 200 + 50 from April. The voided 80,
    // department 02's 40 and May's 1000 stay out, giving 350.
    EXPECT_EQ(balance.Args.at(1).toDouble(), 350);
    // Up to March only February's 100 counts.
    EXPECT_EQ(Query(9, {QStringLiteral("200503"), QStringLiteral("01"), customer}).toDouble(), 100);
    EXPECT_EQ(Query(9, {Month, QStringLiteral("02"), customer}).toDouble(), 40);
    // A customer with no bills has a balance of 0.
    EXPECT_EQ(Query(9, {Month, QStringLiteral("01"), QStringLiteral("2999999")}).toDouble(), 0);
}

TEST_P(TBillProtocol, VoidRefusesUnknownVoidAndConfirmedBillsAndChangesNothing)
{
    Save(Simple());
    Save(Simple());
    // Bill 2 is marked confirmed (f_trbz '1'), and bill 1 is voided just below.
    Host->Execute(QStringLiteral("update tb200504_Yskmxzb set f_trbz='1' where f_djh='0000000002'"));
    ASSERT_TRUE(BillUpdate(Host->Disp(), 2, QStringLiteral("0000000001"), QStringLiteral("01")).Ok);
    const QStringList before = Headers();

    const struct {
        const char *Number;
        const char *Department;
    } refused[] = {{"0000000001", "01"}, {"0000000002", "01"}, {"0000000003", "01"}, {"0000000002", "02"}, {"", "01"}};
    for (const auto &r : refused) {
        const THostReply reply = BillUpdate(Host->Disp(), 2, QString::fromLatin1(r.Number), QString::fromLatin1(r.Department));
        EXPECT_TRUE(reply.Dispatched);
        EXPECT_FALSE(reply.Ok) << r.Number;
        ASSERT_EQ(reply.Messages().size(), 1) << r.Number;
        // The one message names the bill's number; for the empty number, contains is trivially
        // true.
        EXPECT_TRUE(reply.Messages().at(0).contains(QString::fromLatin1(r.Number))) << reply.Messages().at(0).toStdString();
    }
    // None of the refusals changed any header.
    EXPECT_EQ(Headers(), before);
}

TEST_P(TBillProtocol, VoidActsOnTheMonthTheBillWasLastReadInElseTheAccountingMonth)
{
    // June and April each get their own bill 0000000001.
    SaveIn(QStringLiteral("200506"), Simple());
    Save(Simple());
    // Reading June's bill makes June the month that the void below acts on.
    ASSERT_TRUE(BillQuery(Host->Disp(), 5, {QStringLiteral("200506"), QStringLiteral("01"), QStringLiteral("0000000001")}).Ok);
    ASSERT_TRUE(BillUpdate(Host->Disp(), 2, QStringLiteral("0000000001"), QStringLiteral("01")).Ok);
    // Only June's bill is void (f_trbz '2'); April's bill of the same number is untouched.
    EXPECT_EQ(Host->Select(QStringLiteral("select f_trbz from tb200506_Yskmxzb")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(Host->Select(QStringLiteral("select f_trbz from tb200504_Yskmxzb")), QStringList{QStringLiteral("0")});
}

TEST_P(TBillProtocol, SaveModifiedKeepsTheStoredLinesAddsTheNewOnesAndTakesCustomerMakerAndRemark)
{
    const QString today = QStringLiteral("20050315");
    const QString number = Save(TBillBuilder(QStringLiteral("2104020"), QStringLiteral("01"), today)
                                    .Item(QStringLiteral("0001"), 100)
                                    .Payment(QStringLiteral("02"), 100, QStringLiteral("ZP1")));
    // Loading the bill first makes it the one kind 3 saves into.
    ASSERT_TRUE(BillQuery(Host->Disp(), 5, {Month, QStringLiteral("01"), number}).Ok);
    // The stored lines come back first, flagged "1"; the cheque number sent for the kept
    // payment is not the stored one, and stays the stored one.
    const TBillBuilder changed = TBillBuilder(QStringLiteral("2101001"), QStringLiteral("01"), today)
                                     .Number(number)
                                     .WithFlags(1, 1)
                                     .Remark(QStringLiteral("补收押金"))
                                     .Item(QStringLiteral("0001"), 100.001)
                                     .Item(QStringLiteral("0003"), 20, QStringLiteral("2005040011"))
                                     .Payment(QStringLiteral("02"), 100, QStringLiteral("ZP9"))
                                     .Payment(QStringLiteral("03"), 20);
    const THostReply saved = BillUpdate(Host->Disp(), 3, changed.Payments(), changed.Items());
    ASSERT_TRUE(saved.Ok) << saved.Messages().join(QLatin1Char(';')).toStdString();
    // The header takes the new customer and remark and keeps number, department, date and state.
    EXPECT_EQ(Headers(), QStringList{QStringLiteral("0000000001|01|2101001|20050315|0|补收押金")});
    // The kept payment keeps ZP1 although ZP9 was sent, and the kept item keeps 100 although
    // 100.001 was sent. The new lines follow with f_dnxh 1.
    EXPECT_EQ(Lines(number), (QStringList{QStringLiteral("pay|0|02|100|ZP1"), QStringLiteral("pay|1|03|20|"),
                                          QStringLiteral("item|0|0001|100|"), QStringLiteral("item|1|0003|20|2005040011")}));
    // On every item row, f_hkye and f_qtje take 100.001 and 20 from the sent packet.
    EXPECT_EQ(Host->Select(QStringLiteral("select distinct f_hkye, f_qtje from tb200504_Ysfxmmx")),
              QStringList{QStringLiteral("100.001|20")});
}

TEST_P(TBillProtocol, SaveModifiedRefusesWithOneMessageAndChangesNothing)
{
    const QString today = QStringLiteral("20050315");
    const auto stored = [&] {
        return TBillBuilder(QStringLiteral("2104020"), QStringLiteral("01"), today)
            .Item(QStringLiteral("0001"), 100)
            .Item(QStringLiteral("0002"), 50, QStringLiteral("2005030005"))
            .Payment(QStringLiteral("01"), 150);
    };
    // The stored bill has items 0001 100 and 0002 50 and one payment of 150 with method 01.
    const QString number = Save(stored());
    ASSERT_TRUE(BillQuery(Host->Disp(), 5, {Month, QStringLiteral("01"), number}).Ok);
    const QStringList before = Lines(number);
    const QStringList headers = Headers();
    // The stored bill with one more payment, kept lines flagged.
    const auto modified = [&](const QString &date = QStringLiteral("20050315")) {
        // The stored customer, department and number, dated as given; each case adds its own flags
        // and lines.
        return TBillBuilder(QStringLiteral("2104020"), QStringLiteral("01"), date).Number(number);
    };

    const struct {
        const char *Case;
        TBillBuilder Bill;
        const char *Stored; // SQL run on the stored bill first, then undone
        const char *Message;
    } cases[] = {
        {"payment amount altered",
         modified().WithFlags(2, 1).Item("0001", 100).Item("0002", 50, "2005030005").Payment("01", 140).Payment("03", 10), "",
         "收款明细"},
        {"payment method altered",
         modified().WithFlags(2, 1).Item("0001", 100).Item("0002", 50, "2005030005").Payment("03", 150), "", "收款明细"},
        {"stored payment sent as new",
         modified().WithFlags(2, 0).Item("0001", 100).Item("0002", 50, "2005030005").Payment("01", 150), "", "收款明细"},
        {"stored payment left out",
         modified().WithFlags(2, 0).Item("0001", 100).Item("0002", 50, "2005030005").Payment("03", 150), "", "收款明细"},
        {"item altered",
         modified().WithFlags(2, 1).Item("0001", 100).Item("0003", 50, "2005030005").Payment("01", 150), "", "应收项目"},
        {"item amount altered",
         modified().WithFlags(2, 1).Item("0001", 100).Item("0002", 50.01, "2005030005").Payment("01", 150), "", "应收项目"},
        {"order number altered",
         modified().WithFlags(2, 1).Item("0001", 100).Item("0002", 50, "2005030006").Payment("01", 150), "", "应收项目"},
        {"item left out", modified().WithFlags(1, 1).Item("0001", 100).Payment("01", 150), "", "应收项目"},
        {"bill of yesterday", modified("20050314").WithFlags(2, 1).Item("0001", 100).Item("0002", 50, "2005030005").Payment("01", 150),
         "update tb200504_Yskmxzb set f_zdrq='20050314'", "不是今天"},
        {"date changed", modified("20050316").WithFlags(2, 1).Item("0001", 100).Item("0002", 50, "2005030005").Payment("01", 150),
         "", "制单日期"},
        {"confirmed", modified().WithFlags(2, 1).Item("0001", 100).Item("0002", 50, "2005030005").Payment("01", 150),
         "update tb200504_Yskmxzb set f_trbz='1'", "未确认"},
        {"void", modified().WithFlags(2, 1).Item("0001", 100).Item("0002", 50, "2005030005").Payment("01", 150),
         "update tb200504_Yskmxzb set f_trbz='2'", "未确认"},
        {"unknown", modified().Number("0000000042").WithFlags(2, 1).Item("0001", 100).Item("0002", 50, "2005030005").Payment("01", 150),
         "", "没有单据"},
        {"payment without method",
         modified().WithFlags(2, 1).Item("0001", 100).Item("0002", 50, "2005030005").Payment("01", 150).Payment("", 5), "", "支付方式"},
    };
    for (const auto &c : cases) {
        // SQL changes to the stored header last only for their case: the update after the check
        // puts the date and state back.
        if (*c.Stored)
            Host->Execute(QString::fromLatin1(c.Stored));
        const THostReply reply = BillUpdate(Host->Disp(), 3, c.Bill.Payments(), c.Bill.Items());
        EXPECT_FALSE(reply.Ok) << c.Case;
        ASSERT_EQ(reply.Messages().size(), 1) << c.Case;
        EXPECT_TRUE(reply.Messages().at(0).contains(QString::fromUtf8(c.Message))) << c.Case << ": "
                                                                                   << reply.Messages().at(0).toStdString();
        // The lines are checked before the reset, so they show what the refused call left.
        EXPECT_EQ(Lines(number), before) << c.Case;
        // Puts the stored date and state back, so each case starts from the stored bill.
        Host->Execute(QStringLiteral("update tb200504_Yskmxzb set f_zdrq='20050315', f_trbz='0'"));
        EXPECT_EQ(Headers(), headers) << c.Case;
    }
    // The same bill with its lines kept and one payment more is taken.
    const TBillBuilder good =
        modified().WithFlags(2, 1).Item("0001", 100).Item("0002", 50, "2005030005").Payment("01", 150).Payment("03", 10);
    // The stored lines kept and one payment of 10 added is taken, leaving 2 items and 2 payments.
    EXPECT_TRUE(BillUpdate(Host->Disp(), 3, good.Payments(), good.Items()).Ok);
    EXPECT_EQ(Lines(number).size(), 4);
}

TEST_P(TBillProtocol, MalformedOrEmptyPacketsAreRefusedWithAMessageAndNothingIsStored)
{
    const TBillBuilder good = Simple();
    TDataSet noMethod;
    // A payment packet with department, customer, date and amount but no f_zffsbm field.
    noMethod.AddField(QStringLiteral("f_bmbm"), TFieldType::String, 12);
    noMethod.AddField(QStringLiteral("f_csbm"), TFieldType::String, 12);
    noMethod.AddField(QStringLiteral("f_zdrq"), TFieldType::String, 10);
    noMethod.AddField(QStringLiteral("f_zfje"), TFieldType::Float);
    noMethod.Append();
    noMethod.Fields(0).SetValue(QStringLiteral("01"));
    noMethod.Fields(1).SetValue(QStringLiteral("2104020"));
    noMethod.Fields(2).SetValue(QStringLiteral("20050405"));
    noMethod.Fields(3).SetValue(10.0);
    noMethod.Post();
    const TBillBuilder otherDepartment = Simple(QStringLiteral("20050405"), QStringLiteral("02"));
    // Customer alone, with neither item nor payment lines.
    const TBillBuilder noLines(QStringLiteral("2104020"));

    const struct {
        const char *Case;
        QVariant Payments;
        QVariant Items;
    } cases[] = {
        {"text instead of a packet", QStringLiteral("0000000001"), good.Items()},
        {"no value", QVariant(), QVariant()},
        {"garbage bytes", QByteArray("HVPK\x01\x00garbage", 13), good.Items()},
        {"truncated packet", good.Payments().left(40), good.Items()},
        {"no payment line", noLines.Payments(), good.Items()},
        {"no item line", good.Payments(), noLines.Items()},
        {"payment packet without f_zffsbm", noMethod.Data(), good.Items()},
        {"items of another department", good.Payments(), otherDepartment.Items()},
        {"date not yyyymmdd", Simple(QStringLiteral("2005-04-05")).Payments(), Simple(QStringLiteral("2005-04-05")).Items()},
        {"payment line without a method", TBillBuilder(good).Payment(QString(), 5).Payments(), good.Items()},
        {"item line without an item", good.Payments(), TBillBuilder(good).Item(QString(), 5).Items()},
        {"no customer", TBillBuilder(QString()).Item(QStringLiteral("0001"), 1).Payment(QStringLiteral("01"), 1).Payments(),
         TBillBuilder(QString()).Item(QStringLiteral("0001"), 1).Items()},
    };
    // Both the new save (kind 0) and the changed save (kind 3) must refuse each case.
    for (int kind : {0, 3}) {
        for (const auto &c : cases) {
            const THostReply reply = BillUpdate(Host->Disp(), kind, c.Payments, c.Items);
            // Dispatched but not Ok: the call reached the service and was refused there, with one
            // non-empty message.
            EXPECT_TRUE(reply.Dispatched) << c.Case;
            EXPECT_FALSE(reply.Ok) << c.Case;
            ASSERT_EQ(reply.Messages().size(), 1) << c.Case;
            EXPECT_FALSE(reply.Messages().at(0).isEmpty()) << c.Case;
        }
    }
    // No case stored a header.
    EXPECT_TRUE(Headers().isEmpty());
    // The next number is still 1, so no refusal used one up.
    EXPECT_EQ(Query(0, {Month}), QStringLiteral("0000000001"));
}

TEST_P(TBillProtocol, UnknownKindsAndIncompleteRequestsAreFailedCalls)
{
    // An unknown query kind, kind 2 without its number, a month of four digits and update kind 1
    // each fail with one message.
    for (const THostReply &reply : {BillQuery(Host->Disp(), 10, {Month}), BillQuery(Host->Disp(), 2, {Month, QStringLiteral("01")}),
                                    BillQuery(Host->Disp(), 0, {QStringLiteral("2005")}),
                                    BillUpdate(Host->Disp(), 1, QVariant(), QVariant())}) {
        EXPECT_TRUE(reply.Dispatched);
        EXPECT_FALSE(reply.Ok);
        EXPECT_EQ(reply.Messages().size(), 1);
    }
}

TEST_P(TBillProtocol, VoidKeepsWhoVoidedTheBillAndWhenAndTheBillHandsThemBack)
{
    // The operator set here is the one the void records.
    Host->Service().SetOperator(QStringLiteral("0003"), QStringLiteral("王芳"));
    const QString voided = Save(Simple());
    const QString kept = Save(Simple());
    ASSERT_TRUE(BillUpdate(Host->Disp(), 2, voided, QStringLiteral("01")).Ok);
    // The void records who and when on the voided bill only; the kept bill's three fields stay
    // empty.
    EXPECT_EQ(Host->Select(QStringLiteral("select f_djh,f_trbz,f_zfrbm,f_zfrmc,f_zfsj from tb200504_Yskmxzb order by f_djh")),
              (QStringList{voided + QStringLiteral("|2|0003|王芳|20050315103000"), kept + QStringLiteral("|0|||")}));

    for (const auto &[number, audit] : {std::pair{voided, QStringLiteral("0003|王芳|20050315103000")},
                                        std::pair{kept, QStringLiteral("||")}}) {
        const THostReply reply = BillQuery(Host->Disp(), 5, {Month, QStringLiteral("01"), number});
        ASSERT_TRUE(reply.Ok);
        // Kind 5 hands the void's who and when back in the first row of the payment packet, empty
        // for a bill not void.
        Result<TDataSet> payments = TDataSet::FromPacket(reply.Args.value(1).toByteArray());
        ASSERT_TRUE(payments);
        payments->First();
        QStringList fields;
        for (const char *name : {"f_zfrbm", "f_zfrmc", "f_zfsj"})
            fields << payments->FieldByName(QString::fromLatin1(name)).AsString();
        EXPECT_EQ(fields.join(u'|'), audit) << number.toStdString();
    }
}

// Runs every test above once per store, named by TTestHost::StoreName.
INSTANTIATE_TEST_SUITE_P(Stores, TBillProtocol, TTestHost::BothStores(), TTestHost::StoreName);
