/*
 * Tests the order pull. TOrderPull queries a customer's open sales orders, shows them in a modal
 * picker with a checkable grid and two combo boxes, and hands back an optional choice. The fixture
 * builds a throw-away host database, wraps its host in a TRecordingHost, and passes that to the
 * data service the pull uses. The recorder keeps each statement sent and can refuse chosen tables.
 * Because the picker is shown and ended inside Run, each test registers a TUiRecorder handler
 * before calling Run; the handler reads the picker with Look and ends it with a button, a key or
 * close. Separate tests compare OrderQuerySql and MonthOrderQuerySql text exactly, run the month
 * statement on the host, and check quoting.
 */
#include "module/bill/TOrderPull.h"
#include "module/bill/TfrmDd.h"
#include "module/common/DesignLook.h"
#include "module/common/TColorIni.h"
#include "platform/data/NumberText.h"
#include "platform/data/TDataSet.h"
#include "platform/widgets/ControlColor.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TLabel.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ZorvaHostContract.h"
#include "support/Clerk.h"
#include "support/TRecordingHost.h"
#include "support/TTestHost.h"
#include "support/TUiRecorder.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the clerk saw in the picker, read while it is open.
struct TPickerView {
    // Each entry has nine fields: the tick, then the order number, the kind text, the department
    // code and name, the customer code and name, the amount and the return flag. That matches Row,
    // so the tests read field 1 for the number, 7 for the amount and 8 for the flag.
    QStringList Rows; // "ticked|cells 1..8" per data row
    // The whole grid's row count, including the header row and the one trailing row. Three orders
    // give 5 and forty give 42.
    int RowCount = 0;
    // Both combos are read when Look runs, which is before any act callback. A later change of the
    // current entry is therefore seen only in the returned choice, not here.
    QStringList Items, PayModes;
    QString Item, PayMode;
};

// Members are built in declaration order: Host, then Disp on Host's host, then Service on Disp,
// and only then Owner, Ui and Pull. Pull needs Service and Owner to exist, so this order must be
// kept.
class TOrderPullTest : public ::testing::Test {
protected:
    TOrderPullTest()
    {
        Owner.resize(800, 600);
        // The owner is shown active before any Run. The tests check the picker's parent widget and
        // each error box's owner handle against it.
        Clerk::ShowActive(&Owner);
    }

    // Only the customer code varies between tests. The department is "01" and the month "200503",
    // which the OrdersOf query and the expected statements also assume. Source and StartMonth keep
    // their defaults unless a test sets them.
    TOrderPullRequest Request(const QString &customer) const
    {
        TOrderPullRequest request;
        request.CustomerCode = customer;
        request.CustomerName = QStringLiteral("华联超市");
        request.DepartmentCode = QStringLiteral("01");
        request.DepartmentName = QStringLiteral("本部");
        request.YearMonth = QStringLiteral("200503");
        return request;
    }

    static TAdvColumnGrid *Grid(QDialog &picker) { return Named<TAdvColumnGrid>(&picker, QStringLiteral("acg")); }

    // Looks only at what the clerk would see, so a test can compare the picker's rows with rows
    // built from the database.
    static TPickerView Look(QDialog &picker)
    {
        TPickerView view;
        TAdvColumnGrid *acg = Grid(picker);
        view.RowCount = acg->RowCount();
        // Starts at row 1 to skip the header and stops before the last row, which holds no order.
        // With 3 orders, RowCount is 5 and rows 1 to 3 are read.
        for (int row = 1; row < acg->RowCount() - 1; ++row) {
            // The tick column is read through IsChecked, because its state is a checkbox rather
            // than cell text.
            QStringList cells{acg->IsChecked(0, row) ? QStringLiteral("1") : QStringLiteral("0")};
            for (int col = 1; col < acg->ColCount(); ++col)
                cells << acg->Cells(col, row);
            view.Rows << cells.join(QLatin1Char('|'));
        }
        auto *cbSfxm = Named<TFlatComboBox>(&picker, QStringLiteral("cbSfxm"));
        auto *cbZffs = Named<TFlatComboBox>(&picker, QStringLiteral("cbZffs"));
        view.Items = cbSfxm->Items();
        view.PayModes = cbZffs->Items();
        view.Item = cbSfxm->currentText();
        view.PayMode = cbZffs->currentText();
        return view;
    }

    // Looks at the picker, lets the clerk act on it, then clicks the named button.
    void Expect(TPickerView &view, const QString &button = QStringLiteral("btnCancel"),
                std::function<void(QDialog &)> act = {})
    {
        // The handler runs during a later Pull.Run and writes into view by reference, so the
        // caller's view must still be alive then. Look runs before act, so view shows the picker
        // as it opened. The button is clicked last, so whatever act does happens before the picker
        // ends.
        Ui.OnModal([&view, button, act](QDialog &picker) {
            view = Look(picker);
            if (act)
                act(picker);
            Clerk::Click(Named<TFlatButton>(&picker, button));
        });
    }

    static void ClickCell(TAdvColumnGrid *acg, int col, int row)
    {
        // Grid row n is model row n - 1, because the grid counts its header as row 0.
        // processEvents lets the click take effect before the caller reads the ticks.
        const QPoint centre = acg->visualRect(acg->model()->index(row - 1, col)).center();
        QTest::mouseClick(acg->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QApplication::processEvents();
    }

    // The open orders of a customer at department "01", number and amount text, as SQLite sees them.
    QStringList OrdersOf(const QString &customer) const
    {
        QStringList orders;
        // Builds the expected orders straight from the base order tables. It does not leave out
        // orders already carried on bills, so tests that expect fewer rows compare against a
        // subset of this list.
        const QStringList rows = Host.Select(
            QStringLiteral("select zb.f_djh,sum(cb.f_dhje+cb.f_dhsj),sum(cb.f_dhsl) from tbspddzb zb join tbspddcb cb"
                           " on cb.f_djh=zb.f_djh and cb.f_ddlx=zb.f_ddlx and cb.f_dhbm=zb.f_dhbm"
                           " where zb.f_rhbm=? and zb.f_chbm='01' and zb.f_ddzt='1' and zb.f_ddlx='5'"
                           " group by zb.f_djh order by zb.f_djh"),
            {customer});
        for (const QString &row : rows) {
            const QStringList cells = row.split(QLatin1Char('|'));
            // The amount is the summed value plus tax formatted with two decimals, and the flag is
            // "1" when the summed quantity is negative. For example, an order line of 4000 and 680
            // gives "4000|4680.00|0" when the quantity is 2.
            orders << cells[0] + QLatin1Char('|') + FormatFloat(QStringLiteral("0.00"), cells[1].toDouble()) +
                          QLatin1Char('|') + (cells[2].toDouble() < 0 ? QStringLiteral("1") : QStringLiteral("0"));
        }
        return orders;
    }

    // Turns an OrdersOf entry into the text Look would produce. The kind text is chosen by the
    // flag: "1" gives the return-order kind, anything else the plain order kind. The department
    // and customer name are the fixed values from Request.
    static QString Row(bool ticked, const QString &order, const QString &customer)
    {
        const QStringList cells = order.split(QLatin1Char('|'));
        const QString kind = cells[2] == QStringLiteral("1") ? QStringLiteral("销售退货订单") : QStringLiteral("销售订单");
        return QStringList{ticked ? QStringLiteral("1") : QStringLiteral("0"), cells[0], kind, QStringLiteral("01"),
                           QStringLiteral("本部"), customer, QStringLiteral("华联超市"), cells[1], cells[2]}
            .join(QLatin1Char('|'));
    }

    QStringList Column(const QString &sql) const { return Host.Select(sql); }

    TTestHost Host;
    // Allocated with new and handed to Service as a TRudoDispPtr. The tests reach it through this
    // reference to read the recorded statements and set refusals.
    TRecordingHost &Disp = *new TRecordingHost(Host.Host());
    THostDataService Service{TRudoDispPtr(&Disp)};
    TForm Owner;
    TUiRecorder Ui;
    TOrderPull Pull{Service, &Owner, Win::HandleOf(&Owner)};
};

// Compares the statements character for character, including their runs of two and three spaces,
// so any change of wording or spacing in the builders fails here. In the third case the start
// month 200412 lies before the current month 200501. The builder then unions both months' tables
// in an inner select, sums in the outer one, and excludes orders from both months' bill tables.
TEST(OrderQuerySql, StatementsAsTheFormsSendThem)
{
    const struct {
        QString Sql, Expected;
    } cases[] = {
        {OrderQuerySql(QStringLiteral("2101002"), QStringLiteral("01"), QStringLiteral("200503")),
         QStringLiteral("select zb.f_djh,zb.f_chbm,zb.f_rhbm,sum(cb.f_dhsl) f_dhsl,sum(cb.f_dhje+cb.f_dhsj) f_dhje from "
                        "tbspddzb zb,tbspddcb cb where zb.f_ddlx=cb.f_ddlx   and zb.f_dhbm=cb.f_dhbm   and "
                        "zb.f_djh=cb.f_djh   and zb.f_ddlx='5'   and zb.f_ddzt='1'   and zb.f_rhbm='2101002'   and "
                        "zb.f_chbm='01'  and zb.f_djh not in ( Select f_ddh From tb200503_Ysfxmmx  Where f_Csbm = "
                        "'2101002'  And f_Djh Not In ( Select f_Djh From tb200503_Yskmxzb  Where f_Trbz = '2') ) "
                        "group by zb.f_djh,zb.f_chbm,zb.f_rhbm")},
        {MonthOrderQuerySql(QStringLiteral("2101001"), QStringLiteral("01"), QStringLiteral("200503"),
                            QStringLiteral("200503")),
         QStringLiteral("select f_ddlb,zb.f_djh,zb.f_chbm,zb.f_rhbm,sum(cb.f_dhje+cb.f_dhsj) f_dhje from tb200503_spddzb "
                        "zb,tb200503_spddcb cb where zb.f_ddlx=cb.f_ddlx   and zb.f_dhbm=cb.f_dhbm   and "
                        "zb.f_djh=cb.f_djh   and zb.f_ddlx='5'   and zb.f_ddzt='1'   and zb.f_rhbm='2101001'   and "
                        "zb.f_chbm='01'  and zb.f_djh not in ( Select f_ddh From tb200503_Ysfxmmx  Where f_Csbm = "
                        "'2101001'  And f_Djh Not In ( Select f_Djh From tb200503_Yskmxzb  Where f_Trbz = '2') ) "
                        "group by f_ddlb,zb.f_djh,zb.f_chbm,zb.f_rhbm")},
        {MonthOrderQuerySql(QStringLiteral("K"), QStringLiteral("B"), QStringLiteral("200501"), QStringLiteral("200412")),
         QStringLiteral("Select f_ddlb,f_djh,f_chbm,f_rhbm,sum(f_dhje) f_dhje From ( "
                        "select f_ddlb,zb.f_djh,zb.f_chbm,zb.f_rhbm,cb.f_dhje+cb.f_dhsj f_dhje from tb200412_spddzb "
                        "zb,tb200412_spddcb cb where zb.f_ddlx=cb.f_ddlx   and zb.f_dhbm=cb.f_dhbm   and "
                        "zb.f_djh=cb.f_djh   and zb.f_ddlx='5'   and zb.f_ddzt='1'   and zb.f_rhbm='K'   and "
                        "zb.f_chbm='B' Union All "
                        "select f_ddlb,zb.f_djh,zb.f_chbm,zb.f_rhbm,cb.f_dhje+cb.f_dhsj f_dhje from tb200501_spddzb "
                        "zb,tb200501_spddcb cb where zb.f_ddlx=cb.f_ddlx   and zb.f_dhbm=cb.f_dhbm   and "
                        "zb.f_djh=cb.f_djh   and zb.f_ddlx='5'   and zb.f_ddzt='1'   and zb.f_rhbm='K'   and "
                        "zb.f_chbm='B') AllJxc Where f_Djh Not In ("
                        " Select f_Ddh From tb200412_Ysfxmmx  Where f_Csbm = 'K'  And f_Djh Not In ( Select f_Djh From "
                        "tb200412_Yskmxzb  Where f_Trbz = '2')  Union All "
                        " Select f_Ddh From tb200501_Ysfxmmx  Where f_Csbm = 'K'  And f_Djh Not In ( Select f_Djh From "
                        "tb200501_Yskmxzb  Where f_Trbz = '2') )Group By f_Ddlb,f_Djh,f_Chbm,f_Rhbm ")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Sql, c.Expected);
}

// The modification form's statement as the module writes it, run on the host: customer
// 2101001's open orders of February and March at department 01 (one of them a return) when the
// books started before February, and those of March alone when they started in March.
TEST(OrderQuerySql, TheModificationFormsStatementRunsOnTheHostOverOneOrTwoMonths)
{
    TTestHost host;
    const THostDataService service{host.Host()};
    // Sends a statement through the data service as a form would and decodes the returned packet
    // into a data set. Each row becomes "number|category" and the list is sorted, which is the
    // same shape as the host's own query below, so the two compare directly.
    const auto offered = [&service](const QString &sql) {
        QVariant data;
        EXPECT_TRUE(service.QuerySql(sql, data)) << sql.toStdString();
        auto rows = TDataSet::FromPacket(data.toByteArray());
        QStringList orders;
        for (rows->First(); rows && !rows->Eof(); rows->Next())
            orders << rows->FieldByName(QStringLiteral("f_djh")).AsString() + u'|' +
                          rows->FieldByName(QStringLiteral("f_ddlb")).AsString();
        orders.sort();
        return orders;
    };
    // An independent statement for one month's tables, where %1 is the year and month. It leaves
    // out orders on bills of the customer whose f_trbz is not '2', matching bills by number and
    // department.
    const QString open = QStringLiteral(
        "select distinct zb.f_djh || '|' || zb.f_ddlb from tb%1_spddzb zb join tb%1_spddcb cb on cb.f_djh=zb.f_djh"
        " and cb.f_ddlx=zb.f_ddlx and cb.f_dhbm=zb.f_dhbm where zb.f_ddlx='5' and zb.f_ddzt='1' and zb.f_rhbm='2101001'"
        " and zb.f_chbm='01' and zb.f_djh not in (select x.f_ddh from tb%1_Ysfxmmx x join tb%1_Yskmxzb h on"
        " h.f_djh=x.f_djh and h.f_bmbm=x.f_bmbm where x.f_csbm='2101001' and h.f_trbz<>'2')");
    // February and March together hold three open orders of the customer, and exactly one of them
    // has a category other than 0.
    QStringList twoMonths = host.Select(open.arg(QStringLiteral("200502"))) + host.Select(open.arg(QStringLiteral("200503")));
    twoMonths.sort();
    ASSERT_EQ(twoMonths.size(), 3);
    EXPECT_EQ(twoMonths.filter(QRegularExpression(QStringLiteral("\\|[^0]"))).size(), 1) << "one return order";

    // A start month of 200409 still yields exactly February and March, the same rows as the two
    // month queries joined.
    EXPECT_EQ(offered(MonthOrderQuerySql(QStringLiteral("2101001"), QStringLiteral("01"), QStringLiteral("200503"),
                                         QStringLiteral("200409"))),
              twoMonths);
    QStringList march = host.Select(open.arg(QStringLiteral("200503")));
    march.sort();
    // When the books start in the current month, only March's tables are searched.
    EXPECT_EQ(offered(MonthOrderQuerySql(QStringLiteral("2101001"), QStringLiteral("01"), QStringLiteral("200503"),
                                         QStringLiteral("200503"))),
              march);
}

TEST(OrderQuerySql, QuotesInCodesStayInsideTheirLiterals)
{
    const QString entry = OrderQuerySql(QStringLiteral("C'1"), QStringLiteral("D'1"), QStringLiteral("200503"));
    // Each quote is doubled inside its literal, so the statement equals the plain one with 'C1'
    // and 'D1' replaced by their doubled forms.
    EXPECT_EQ(entry, OrderQuerySql(QStringLiteral("C1"), QStringLiteral("D1"), QStringLiteral("200503"))
                         .replace(QStringLiteral("'C1'"), QStringLiteral("'C''1'"))
                         .replace(QStringLiteral("'D1'"), QStringLiteral("'D''1'")));
    const QString months = MonthOrderQuerySql(QStringLiteral("21'01"), QStringLiteral("01"), QStringLiteral("200503"),
                                              QStringLiteral("200501"));
    // The two-month statement names the customer four times, in the order filter and the bill
    // filter of each month, and each copy must have its quote doubled.
    EXPECT_EQ(months.count(QStringLiteral("'21''01'")), 4);
    EXPECT_FALSE(months.contains(QStringLiteral("'21'01'")));
}

TEST_F(TOrderPullTest, PickerShowsTheOrdersOfCustomerAndDepartmentWithTheirKindAndAmount)
{
    const QStringList orders = OrdersOf(QStringLiteral("2101001"));
    ASSERT_EQ(orders.size(), 3);
    ASSERT_EQ(orders.filter(QRegularExpression(QStringLiteral("\\|1$"))).size(), 1) << "the demo customer has one return order";
    QStringList expected;
    for (const QString &order : orders)
        expected << Row(false, order, QStringLiteral("2101001"));

    TPickerView view;
    QDialog *shown = nullptr;
    Ui.OnModal([&](QDialog &picker) {
        shown = &picker;
        view = Look(picker);
        TAdvColumnGrid *acg = Grid(picker);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("销售订单"));
        // The exact size and column widths the test expects. Column 8 has width 0 and is hidden;
        // its header is empty, which is why the header text below ends with '|'.
        EXPECT_EQ(picker.size(), QSize(688, 446));
        QStringList headers;
        QList<int> widths;
        for (int col = 0; col < acg->ColCount(); ++col) {
            headers << acg->Cells(col, 0);
            widths << acg->ColWidths(col);
        }
        EXPECT_EQ(headers.join(QLatin1Char('|')),
                  QStringLiteral("选择|单据号|订单类别|出货部门编码|出货部门名称|入货部门编码|入货部门名称|订单金额|"));
        EXPECT_EQ(widths, (QList<int>{30, 100, 64, 86, 132, 90, 87, 64, 0}));
        EXPECT_TRUE(acg->isColumnHidden(8)) << "the return flag is kept, not shown";
        EXPECT_TRUE(acg->FloatingFooter());
        EXPECT_TRUE(acg->IsCheckBoxColumn(0));
        EXPECT_EQ(Named<TLabel>(&picker, QStringLiteral("Label1"))->text(), QStringLiteral("收付项目"));
        EXPECT_EQ(Named<TLabel>(&picker, QStringLiteral("Label2"))->text(), QStringLiteral("支付方式"));
        EXPECT_EQ(Named<TFlatButton>(&picker, QStringLiteral("btnOk"))->text(), QStringLiteral("确定(&O)"));
        Clerk::Click(Named<TFlatButton>(&picker, QStringLiteral("btnCancel")));
    });
    // Cancel makes Run return an empty optional.
    EXPECT_FALSE(Pull.Run(Request(QStringLiteral("2101001"))));

    // Three orders plus the header row and the trailing row give 5.
    EXPECT_EQ(view.RowCount, 5);
    // Both lists are sorted, so the row order in the grid is not part of this check.
    QStringList seen = view.Rows;
    seen.sort();
    expected.sort();
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(shown->parentWidget(), &Owner);
    // The order query is sent first, then the item table and the pay-mode table, in that order.
    EXPECT_EQ(Disp.Statements().value(0),
              OrderQuerySql(QStringLiteral("2101001"), QStringLiteral("01"), QStringLiteral("200503")));
    EXPECT_EQ(Disp.Statements().mid(1),
              (QStringList{QStringLiteral("select * from tbsfxmda"), QStringLiteral("select * from tbzffs")}));
    EXPECT_TRUE(Ui.Boxes().isEmpty());
}

// The demo month holds two bills of customer 2101002 that carry its two open orders: the first
// unconfirmed, the second void.
TEST_F(TOrderPullTest, OrdersOnBillsOfTheMonthAreOfferedOnlyWhenThoseBillsAreVoid)
{
    const QStringList orders = OrdersOf(QStringLiteral("2101002"));
    ASSERT_EQ(orders.size(), 2);
    const QString first = orders[0].section(QLatin1Char('|'), 0, 0);
    // The bill of the month that carries the first order; its f_trbz is changed in each case
    // below.
    const QString bill = Host.Select(QStringLiteral("select f_djh from tb200503_Ysfxmmx where f_ddh=?"), {first}).value(0);
    ASSERT_FALSE(bill.isEmpty());

    // The second order's bill is void, so that order is always offered. The first order is offered
    // only when its bill's f_trbz is '2'. In that case the bill's number falls in the inner
    // "f_Trbz = '2'" list, so its order drops out of the exclusion list.
    const struct {
        const char *State;
        QStringList Offered;
    } cases[] = {
        {"0", {Row(false, orders[1], QStringLiteral("2101002"))}},
        {"1", {Row(false, orders[1], QStringLiteral("2101002"))}},
        {"2", {Row(false, orders[0], QStringLiteral("2101002")), Row(false, orders[1], QStringLiteral("2101002"))}},
    };
    for (const auto &c : cases) {
        Host.Execute(QStringLiteral("update tb200503_Yskmxzb set f_trbz=? where f_djh=?"), {QString::fromLatin1(c.State), bill});
        TPickerView view;
        Expect(view);
        EXPECT_FALSE(Pull.Run(Request(QStringLiteral("2101002"))));
        QStringList seen = view.Rows;
        seen.sort();
        EXPECT_EQ(seen, c.Offered) << "first bill in state " << c.State;
    }
}

TEST_F(TOrderPullTest, OrdersAlreadyOnTheBillAreTickedAndOkHandsBackTheTickedRowsAndChoices)
{
    const QStringList orders = OrdersOf(QStringLiteral("2101001"));
    ASSERT_EQ(orders.size(), 3);
    const QString onBill = orders[1].section(QLatin1Char('|'), 0, 0);
    TOrderPullRequest request = Request(QStringLiteral("2101001"));
    // The empty entry ticks nothing: the check below finds exactly one ticked row, the second
    // order's.
    request.OrdersOnBill = {QString(), onBill};
    const QStringList payModes = Column(QStringLiteral("select f_zffsbm || ' ' || f_zffsmc from tbzffs"));
    const QStringList items = Column(QStringLiteral("select f_sfxmbm || ' ' || f_sfxmmc from tbsfxmda"));
    // At least two pay modes are needed, so that Down on the combo can move to a second entry.
    ASSERT_GE(payModes.size(), 2);

    TPickerView view;
    QList<int> tickedRows;
    Expect(view, QStringLiteral("btnOk"), [&](QDialog &picker) {
        TAdvColumnGrid *acg = Grid(picker);
        // Tick the one row that is not ticked yet and comes first, by a click on its box.
        for (int row = 1; row < acg->RowCount() - 1; ++row) {
            if (!acg->IsChecked(0, row)) {
                ClickCell(acg, 0, row);
                break;
            }
        }
        // Collects grid row numbers after the click; view.Rows[row - 1] is the same row in Look's
        // list.
        for (int row = 1; row < acg->RowCount() - 1; ++row) {
            if (acg->IsChecked(0, row))
                tickedRows << row;
        }
        auto *cbZffs = Named<TFlatComboBox>(&picker, QStringLiteral("cbZffs"));
        cbZffs->setFocus();
        // Down moves the current pay mode from the first entry to the second. The choice reports
        // the second, while view.PayMode still shows the first because Look ran before this
        // callback.
        Clerk::Key(cbZffs, Qt::Key_Down);
    });
    const std::optional<TOrderPullChoice> choice = Pull.Run(request);

    ASSERT_EQ(view.Rows.filter(QRegularExpression(QStringLiteral("^1\\|"))).size(), 1);
    EXPECT_TRUE(view.Rows.filter(QRegularExpression(QStringLiteral("^1\\|"))).value(0).startsWith(QStringLiteral("1|") + onBill));
    ASSERT_TRUE(choice.has_value());
    ASSERT_EQ(tickedRows.size(), 2);
    QStringList handedBack, expected;
    for (const TPulledOrder &order : choice->Orders)
        handedBack << order.OrderNo + QLatin1Char('|') + order.AmountText;
    // Built in grid order from field 1 (number) and field 7 (amount), so the pull must hand back
    // the ticked orders in the order they appear in the grid.
    for (const int row : tickedRows)
        expected << view.Rows[row - 1].section(QLatin1Char('|'), 1, 1) + QLatin1Char('|') +
                        view.Rows[row - 1].section(QLatin1Char('|'), 7, 7);
    EXPECT_EQ(handedBack, expected);
    EXPECT_EQ(view.Items, items);
    EXPECT_EQ(view.Item, items.value(0));
    EXPECT_EQ(view.PayMode, payModes.value(0));
    // The item is left at its first entry. The choice splits its "code name" text into ItemCode
    // and ItemName at the first space.
    EXPECT_EQ(choice->ItemCode + QLatin1Char(' ') + choice->ItemName, items.value(0));
    EXPECT_EQ(choice->ItemCode, items.value(0).section(QLatin1Char(' '), 0, 0));
    EXPECT_EQ(choice->PayModeCode + QLatin1Char(' ') + choice->PayModeName, payModes.value(1));
    EXPECT_EQ(choice->PayModeCode, payModes.value(1).section(QLatin1Char(' '), 0, 0));
}

TEST_F(TOrderPullTest, CancelEscAndTheCloseBoxLeaveTheBillAsItIs)
{
    // Three ways to end the picker: the Cancel button, Esc on the grid, and closing the dialog
    // directly.
    const std::function<void(QDialog &)> ends[] = {
        [](QDialog &picker) { Clerk::Click(Named<TFlatButton>(&picker, QStringLiteral("btnCancel"))); },
        [](QDialog &picker) { Clerk::Key(Grid(picker), Qt::Key_Escape); },
        [](QDialog &picker) { picker.close(); },
    };
    for (const auto &end : ends) {
        Ui.OnModal([&end](QDialog &picker) {
            // Space on the grid comes first in each case, so every way out is tried with a row
            // already ticked, and Run must still return nothing.
            Clerk::Key(Grid(picker), Qt::Key_Space);
            end(picker);
        });
        EXPECT_FALSE(Pull.Run(Request(QStringLiteral("2101001"))));
    }
    EXPECT_TRUE(Ui.Boxes().isEmpty());
}

TEST_F(TOrderPullTest, OkWithNothingTickedHandsBackTheChoiceWithoutOrders)
{
    TPickerView view;
    Expect(view, QStringLiteral("btnOk"));
    const std::optional<TOrderPullChoice> choice = Pull.Run(Request(QStringLiteral("2101001")));
    // Ok without ticks still returns a choice whose pay mode is the one shown as current.
    ASSERT_TRUE(choice.has_value()) << "the form still empties its grids and adds the payment line";
    EXPECT_TRUE(choice->Orders.isEmpty());
    EXPECT_EQ(choice->PayModeCode + QLatin1Char(' ') + choice->PayModeName, view.PayMode);
}

TEST_F(TOrderPullTest, NoOpenOrderAndFailedQueriesEndWithoutThePicker)
{
    // An unknown customer finds no order and shows one error box. A refused order table gives the
    // query-error box. A refused item or pay-mode table ends Run with no box at all.
    const struct {
        QString Customer, Refused;
        QStringList Boxes;
    } cases[] = {
        {QStringLiteral("9999999"), QString(), {QStringLiteral("错误: 没有相应的订单信息")}},
        {QStringLiteral("2101001"), QStringLiteral("tbspddzb"), {QStringLiteral("错误: 取得订单信息时出错")}},
        {QStringLiteral("2101001"), QStringLiteral("tbsfxmda"), {}},
        {QStringLiteral("2101001"), QStringLiteral("tbzffs"), {}},
    };
    for (const auto &c : cases) {
        Disp.Refuse(c.Refused);
        EXPECT_FALSE(Pull.Run(Request(c.Customer))) << c.Customer.toStdString() << c.Refused.toStdString();
        EXPECT_EQ(Ui.BoxTexts(), c.Boxes) << c.Refused.toStdString();
        // Every box shown is owned by the owner form's handle and carries the error icon.
        for (const TUiRecorder::TShownBox &box : Ui.Boxes()) {
            EXPECT_EQ(box.Owner, Win::HandleOf(&Owner));
            EXPECT_EQ(box.Icon(), unsigned(Win::MB_ICONERROR));
        }
        // Clears the recorded boxes, so the next case sees only its own.
        Ui.TakeBoxTexts();
    }
    // No case reaches the picker.
    EXPECT_TRUE(Ui.ModalTitles().isEmpty());
}

TEST_F(TOrderPullTest, AQuoteInTheCustomerCodeFindsNoOrderInsteadOfBreakingTheStatement)
{
    const QString sneaky = QStringLiteral("2101001' or zb.f_rhbm<>'");
    EXPECT_FALSE(Pull.Run(Request(sneaky)));
    EXPECT_EQ(Ui.BoxTexts(), QStringList{QStringLiteral("错误: 没有相应的订单信息")});
    // The order query finds nothing, so the choice lists are never read and only one statement is
    // sent.
    ASSERT_EQ(Disp.Statements().size(), 1);
    // The whole code, with each quote doubled, stays inside one literal where the customer code
    // goes.
    EXPECT_EQ(Disp.Statements()[0],
              OrderQuerySql(QStringLiteral("@"), QStringLiteral("01"), QStringLiteral("200503"))
                  .replace(QStringLiteral("@"), QStringLiteral("2101001'' or zb.f_rhbm<>''")));
}

TEST_F(TOrderPullTest, EachOpeningAppendsTheChoiceListsAgainAndRecoloursTheSamePicker)
{
    TColorIni colours;
    const int itemCount = Column(QStringLiteral("select count(*) from tbsfxmda")).value(0).toInt();
    const int payModeCount = Column(QStringLiteral("select count(*) from tbzffs")).value(0).toInt();
    QList<QDialog *> pickers;
    QList<TColor> backs;
    TPickerView first, second;
    for (TPickerView *view : {&first, &second}) {
        // The same picker is expected to open twice; the handler records its identity, background
        // and contents each time.
        Ui.OnModal([&pickers, &backs, view](QDialog &picker) {
            pickers << &picker;
            backs << ColorOf(&picker);
            *view = Look(picker);
            Clerk::Click(Named<TFlatButton>(&picker, QStringLiteral("btnCancel")));
        });
        Pull.Run(Request(QStringLiteral("2101001")));
        // The background is set only after the first Run, so only the second opening can pick it
        // up.
        colours.Set(QStringLiteral("backcolor"), QStringLiteral("255"));
    }
    ASSERT_EQ(pickers.size(), 2);
    // Both openings show the same dialog object.
    EXPECT_EQ(pickers[0], pickers[1]);
    EXPECT_EQ(backs, (QList<TColor>{0xECF0F0, 255}));
    EXPECT_EQ(first.Items.size(), itemCount);
    // Each opening appends the choice lists to what the combos already hold, so the second view
    // holds the first view's lists twice, while the current item stays the first entry.
    EXPECT_EQ(second.Items, first.Items + first.Items);
    EXPECT_EQ(second.PayModes, first.PayModes + first.PayModes);
    EXPECT_EQ(second.PayModes.size(), 2 * payModeCount);
    EXPECT_EQ(second.Item, first.Items.value(0));
    EXPECT_EQ(second.Rows, first.Rows);
}

TEST_F(TOrderPullTest, FortyOrdersFillFortyRowsAndAllComeBackTicked)
{
    for (int n = 1; n <= 40; ++n) {
        // Numbers 2005039001 to 2005039040 for customer 2999001, each with one line of quantity 2,
        // value 100·n and tax 17·n.
        const QString number = QStringLiteral("2005039%1").arg(n, 3, 10, QLatin1Char('0'));
        Host.Execute(QStringLiteral("insert into tbspddzb (f_djh,f_ddlx,f_dhbm,f_ddzt,f_rhbm,f_chbm) values (?,'5','01','1','2999001','01')"),
                     {number});
        Host.Execute(QStringLiteral("insert into tbspddcb (f_djh,f_ddlx,f_dhbm,f_dnxh,f_dhsl,f_dhje,f_dhsj) values (?,'5','01',0,2,?,?)"),
                     {number, 100.0 * n, 17.0 * n});
    }
    TPickerView view;
    Expect(view, QStringLiteral("btnOk"), [](QDialog &picker) {
        TAdvColumnGrid *acg = Grid(picker);
        for (int row = 1; row <= 40; ++row) {
            // Space ticks the row at the cursor, and Down moves to the next row, so forty pairs
            // tick every data row.
            Clerk::Key(acg, Qt::Key_Space);
            Clerk::Key(acg, Qt::Key_Down);
        }
    });
    const std::optional<TOrderPullChoice> choice = Pull.Run(Request(QStringLiteral("2999001")));

    // Forty orders plus the header row and the trailing row give 42.
    EXPECT_EQ(view.RowCount, 42);
    ASSERT_TRUE(choice.has_value());
    ASSERT_EQ(choice->Orders.size(), 40);
    QStringList handedBack, shown;
    for (const TPulledOrder &order : choice->Orders)
        handedBack << order.OrderNo + QLatin1Char('|') + order.AmountText;
    for (const QString &row : view.Rows)
        shown << row.section(QLatin1Char('|'), 1, 1) + QLatin1Char('|') + row.section(QLatin1Char('|'), 7, 7);
    EXPECT_EQ(handedBack, shown);
    // Order 40: 100·40 + 17·40 = 4680, formatted as "4680.00".
    EXPECT_TRUE(handedBack.contains(QStringLiteral("2005039040|4680.00")));
}

} // namespace

// The modification form's search: February and March of the month tables, the category f_ddlb
// marking the return order, and the picker left in its design colours.
TEST_F(TOrderPullTest, FromTheMonthTablesTheCategoryMarksReturnsAndThePickerKeepsItsColours)
{
    TColorIni colours;
    // The background is set before the run, yet the month-table picker is expected to show
    // DesignBackground instead.
    colours.Set(QStringLiteral("backcolor"), QStringLiteral("255"));
    TOrderPullRequest request = Request(QStringLiteral("2101001"));
    request.Source = TOrderSource::MonthTables;
    // A start month well before February makes the statement cover February and March, as in the
    // SQL test above.
    request.StartMonth = QStringLiteral("200409");
    TPickerView view;
    TColor back = 0;
    Ui.OnModal([&view, &back](QDialog &picker) {
        back = ColorOf(&picker);
        view = Look(picker);
        Clerk::Click(Named<TFlatButton>(&picker, QStringLiteral("btnCancel")));
    });
    EXPECT_FALSE(Pull.Run(request));

    EXPECT_EQ(back, DesignBackground);
    EXPECT_EQ(Disp.Statements().value(0), MonthOrderQuerySql(QStringLiteral("2101001"), QStringLiteral("01"),
                                                             QStringLiteral("200503"), QStringLiteral("200409")));
    QStringList kinds;
    // Fields 1 to 2 give the number and kind, field 8 the flag. Only 2005020003, the order whose
    // category marks a return, gets the return kind and flag 1.
    for (const QString &row : view.Rows)
        kinds << row.section(QLatin1Char('|'), 1, 2) + QLatin1Char('|') + row.section(QLatin1Char('|'), 8);
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("2005020001|销售订单|0"), QStringLiteral("2005020002|销售订单|0"),
                                  QStringLiteral("2005020003|销售退货订单|1")}));
}
