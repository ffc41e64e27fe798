/*
 * Drives the bill modification form through its fixture the way a clerk would: it opens a stored
 * bill, types payments, answers message boxes queued in advance and clicks buttons. It then checks
 * the box texts shown, the update packets recorded for the host and the rows left in the month
 * tables. The fixture class stores one unconfirmed bill before each test. Tests that loop store
 * that bill again and close and free the form at the end of each pass, so the next Open starts
 * fresh. Answers must be queued with AnswerBox, and modal windows handled through OnModal, before
 * the click that raises them.
 */
#include "ModifyFormFixture.h"
#include "support/TestPrinters.h"

#include "module/bill/TBillFormSettings.h"
#include "module/bill/TOrderPull.h"
#include "module/browse/TBillPrintPath.h"
#include "module/entry/HostContext.h"
#include "module/entry/ZorvaExports.h"
#include "platform/data/NumberText.h"
#include "platform/data/TDataSet.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TPanel.h"
#include "platform/win/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace {

// The bill is stored under the fixture's date because the form's lookup after a save filters on
// that day and on f_Trbz '0' (see the statement checked in the first test).
const QString Today = ModifyToday;
const QString Bill = QStringLiteral("0000000005");

// A packet's rows, the named fields joined by "|".
QStringList PacketRows(const QVariant &packet, const QString &fields)
{
    QStringList rows;
    // A packet that cannot be decoded is recorded as a test failure and yields no rows, so the
    // comparison that follows fails instead of crashing.
    Result<TDataSet> data = TDataSet::FromPacket(packet.toByteArray());
    EXPECT_TRUE(data);
    if (!data)
        return rows;
    // Each record becomes one string, with its cells in the order the field names are given;
    // fields "f_dnxh,f_Flag" over a record holding 0 and 1 give "0|1".
    for (data->First(); !data->Eof(); data->Next()) {
        QStringList cells;
        // The names are split on the comma without trimming, so callers must write them without
        // spaces.
        for (const QString &field : fields.split(u','))
            cells << data->FieldByName(field).AsString();
        rows << cells.join(u'|');
    }
    return rows;
}

// Today's unconfirmed bill 0000000005 of customer 2101001: items 100 (0001) and 200 (0002), one
// payment of 200 in cash, made by 0001 张伟.
class TModifyFormSave : public ModifyFormFixture {
protected:
    TModifyFormSave()
    {
        // The third argument is the stored f_trbz state; "0" is the unconfirmed state that a save
        // requires, and the refused-bill test sets it to "1" to make the save fail.
        StoreBill(Bill, Today, QStringLiteral("0"), {{"0001", 100}, {"0002", 200}}, {{"01", 200}});
    }
};

// What the clerk saw in the order picker, and the rows ticked there before OK.
struct TPicked {
    QStringList Rows; // ticked|order|kind|amount
};

} // namespace

TEST_F(TModifyFormSave, SharesFollowTheTotalsAndEveryLineIsSentRenumberedWithTheSaverAsMaker)
{
    // Items total 300 and the stored payment is 200, so paying 100 makes the totals equal and only
    // the print question is asked, while paying 50 leaves 250 against 300 and the totals question
    // comes first.
    const struct {
        const char *Paid;
        QList<int> Answers; // after the totals question, if asked: the print question
        const char *Boxes;
        const char *Shares; // f_hkye|f_qtje|f_qtze of every stored item line
    } cases[] = {
        {"100", {Win::IDNO}, "提问: 是否打印该单据？", "100|200|200"},
        // Yes to print: no printer is reachable, and the failure is not the clerk's concern.
        {"50", {Win::IDYES, Win::IDYES}, "询问: 应收与收款不等，继续吗\n提问: 是否打印该单据？", "0|0|0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Paid);
        // The head table is emptied and the bill stored again so that the second pass opens the
        // same unsaved bill rather than the one the first pass saved.
        m_host.Execute(QStringLiteral("DELETE FROM tb200503_Yskmxzb"));
        StoreBill(Bill, Today, QStringLiteral("0"), {{"0001", 100}, {"0002", 200}}, {{"01", 200}});
        // The code passed here is the operator who saves; it reappears as f_zdrbm on every line
        // sent and as the maker of the new payment.
        ASSERT_NE(Open(QStringLiteral("0002")), nullptr);
        // Forgetting what was recorded while opening leaves only the save's statements and updates
        // to check.
        m_recorder->Forget();
        // Row 2 is the entry row below the one stored payment.
        EnterPayment(2, QStringLiteral("02"), QString::fromLatin1(c.Paid));
        for (const int answer : c.Answers)
            m_ui.AnswerBox(answer);
        Click(QStringLiteral("btnSave"));

        EXPECT_EQ(m_ui.TakeBoxTexts().join(u'\n'), QString::fromUtf8(c.Boxes));
        // A save sends exactly one update of kind 3, carrying payments in Data1 and item lines in
        // Data2.
        ASSERT_EQ(m_recorder->Updates().size(), 1);
        const TRecordingHost::TUpdate &sent = m_recorder->Updates().at(0);
        EXPECT_EQ(sent.Kind, 3);
        const QString paid = QString::fromLatin1(c.Paid);
        // The stored payment keeps index 0, flag 1 and its maker and time, while the new one
        // becomes index 1 with flag 0, stamped with the saver and the save time; both carry the
        // saver as f_zdrbm.
        EXPECT_EQ(PacketRows(sent.Data1, QStringLiteral("f_djh,f_dnxh,f_zffsbm,f_zfje,f_czrbm,f_czrmc,f_czsj,f_Flag,f_zdrbm,f_zdrmc")),
                  (QStringList{QStringLiteral("0000000005|0|01|200|0001|张伟|20050315093000|1|0002|王芳"),
                               QStringLiteral("0000000005|1|02|%1|0002|王芳|20050315103000|0|0002|王芳").arg(paid)}));
        // Item lines are renumbered from 0, each with flag 1, the saver and the bill's customer.
        EXPECT_EQ(PacketRows(sent.Data2, QStringLiteral("f_dnxh,f_sfxmbm,f_sfje,f_hkye,f_qtje,f_qtze,f_Flag,f_zdrbm,f_csbm")),
                  (QStringList{QStringLiteral("0|0001|100|%1|1|0002|2101001").arg(QString::fromLatin1(c.Shares)),
                               QStringLiteral("1|0002|200|%1|1|0002|2101001").arg(QString::fromLatin1(c.Shares))}));
        // The head row is re-stamped with the saver and stays unconfirmed (f_trbz 0).
        EXPECT_EQ(m_host.Select(QStringLiteral("SELECT f_zdrbm,f_zdrmc,f_trbz FROM tb200503_Yskmxzb")),
                  QStringList{QStringLiteral("0002|王芳|0")});
        EXPECT_EQ(StoredItems(Bill, QStringLiteral("f_dnxh,f_sfxmbm,f_hkye,f_qtje,f_qtze")),
                  (QStringList{QStringLiteral("0|0001|") + QString::fromLatin1(c.Shares),
                               QStringLiteral("1|0002|") + QString::fromLatin1(c.Shares)}));
        EXPECT_EQ(StoredPayments(Bill, QStringLiteral("f_dnxh,f_zffsbm,f_zfje,f_czrmc")),
                  (QStringList{QStringLiteral("0|01|200|张伟"), QStringLiteral("1|02|%1|王芳").arg(paid)}));
        // The last modifiable bill is shown again, the new line now stored and locked.
        EXPECT_EQ(Form()->CurrentBill(), Bill);
        // After saving, the form looks up the highest bill number of the day that is still
        // unconfirmed in department 01; with a single bill that is 0000000005 again.
        EXPECT_EQ(m_recorder->Statements().last(), QStringLiteral("Select IsNull(Max(f_djh),'0') f_djh From tb200503_Yskmxzb "
                                                                  "Where f_Zdrq = '20050315' And f_Trbz = '0' And f_Bmbm = '01' "));
        // Column 1 is the amount; row 2 is now a stored line, so its amount can no longer be
        // edited.
        EXPECT_FALSE(Payments()->CanEditCell(1, 2));
        Click(QStringLiteral("btnExit"));
        // The form is freed so that the next pass's Open creates a new one.
        FreeClosedForms();
    }
}

TEST_F(TModifyFormSave, TheChecksComeBeforeAnythingIsSent)
{
    ASSERT_NE(Open(), nullptr);
    // A customer code of spaces counts as no customer and is refused first.
    Edit(QStringLiteral("edtkhbm"))->setText(QStringLiteral("  "));
    Click(QStringLiteral("btnSave"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("错误: 不存在客户，不能保存")});
    Edit(QStringLiteral("edtkhbm"))->setText(QStringLiteral("2101001"));

    // An amount typed on the entry row without a method.
    ClickCell(Payments(), 1, 2);
    Clerk::Type(nullptr, QStringLiteral("40"));
    // An amount without a method on the entry row is refused before the totals are compared.
    Click(QStringLiteral("btnSave"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提示: 收款方式为空时不可以输入收款金额")});
    // Totals that differ and a No.
    ClickCell(Payments(), 1, 1);
    // Answering No to the totals question stops the save.
    m_ui.AnswerBox(Win::IDNO);
    Click(QStringLiteral("btnSave"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("询问: 应收与收款不等，继续吗")});
    // None of the three refusals reached the host.
    EXPECT_TRUE(m_recorder->Updates().isEmpty());
}

TEST_F(TModifyFormSave, ARefusedBillStaysOnScreenWithTheClerksChanges)
{
    ASSERT_NE(Open(), nullptr);
    EnterPayment(2, QStringLiteral("02"), QStringLiteral("100"));
    Edit(QStringLiteral("edtbz_"))->setText(QStringLiteral("补交尾款"));
    Edit(QStringLiteral("edtkhbm"))->setText(QStringLiteral("2101002"));
    // Confirmed elsewhere in the meantime.
    m_host.Execute(QStringLiteral("UPDATE tb200503_Yskmxzb SET f_trbz='1'"));
    Click(QStringLiteral("btnSave"));

    // The save re-reads the state and refuses with the bill number in the message.
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("错误: 单据0000000005不是未确认状态，不能修改！")});
    // The refused save leaves the typed payment, the note and the customer code on screen.
    EXPECT_EQ(RowText(Payments(), 2), QStringLiteral("转账支票|100.00||张伟|20050315103000"));
    EXPECT_EQ(Edit(QStringLiteral("edtbz_"))->text(), QStringLiteral("补交尾款"));
    EXPECT_EQ(Edit(QStringLiteral("edtkhbm"))->text(), QStringLiteral("2101002"));
    // Nothing stored changed: the payment, customer and note keep their old values.
    EXPECT_EQ(StoredPayments(Bill, QStringLiteral("f_zffsbm,f_zfje")), QStringList{QStringLiteral("01|200")});
    EXPECT_EQ(m_host.Select(QStringLiteral("SELECT f_csbm,f_bz FROM tb200503_Yskmxzb")),
              QStringList{QStringLiteral("2101001|春节备货")});
}

// The demo customer 2101001 has three open orders at department "01", all made in February
// (the third a return order); the books were started in 200409, so the search covers February
// and March.
TEST_F(TModifyFormSave, PulledOrdersAreAddedOnceEachWithAPaymentOfZero)
{
    ASSERT_NE(Open(), nullptr);
    m_recorder->Forget();
    QStringList firstLook, secondLook;
    // Registers a handler for the next picker: it records each order row (skipping row 0 and the
    // grid's last row) as tick|order|kind|amount|column 8, presses Down tickRow−1 times, ticks
    // with Space and presses OK; with tickRow 2 it moves down once and ticks the second order.
    const auto pick = [this](QStringList &look, int tickRow) {
        m_ui.OnModal([&look, tickRow](QDialog &picker) {
            auto *acg = Named<TAdvColumnGrid>(&picker, QStringLiteral("acg"));
            for (int row = 1; row < acg->RowCount() - 1; ++row)
                look << QStringList{acg->IsChecked(0, row) ? QStringLiteral("x") : QString(), acg->Cells(1, row),
                                    acg->Cells(2, row), acg->Cells(7, row), acg->Cells(8, row)}
                            .join(u'|');
            for (int row = 1; row < tickRow; ++row)
                Clerk::Key(acg, Qt::Key_Down);
            Clerk::Key(acg, Qt::Key_Space);
            Clerk::Click(Named<TFlatButton>(&picker, QStringLiteral("btnOk")));
        });
    };
    pick(firstLook, 1);
    // ToolButton4 runs the order search and opens the picker.
    Click(QStringLiteral("ToolButton4"));
    ASSERT_EQ(firstLook.size(), 3);
    const QStringList first = firstLook.at(0).split(u'|');
    const QStringList second = firstLook.at(1).split(u'|');
    // The amount column is taken from the picker itself, and the last column is 0 for both sale
    // orders.
    EXPECT_EQ(firstLook.at(0), QStringLiteral("|2005020001|销售订单|%1|0").arg(first.at(3)));
    EXPECT_EQ(firstLook.at(1), QStringLiteral("|2005020002|销售订单|%1|0").arg(second.at(3)));
    EXPECT_EQ(firstLook.at(2).section(u'|', 1, 2), QStringLiteral("2005020003|销售退货订单"));
    // The return order is the only row whose last column reads 1.
    EXPECT_EQ(firstLook.at(2).section(u'|', 4), QStringLiteral("1"));
    // The search's first statement covers customer 2101001 and department 01 from the current
    // month back to the start month 200409.
    EXPECT_EQ(m_recorder->Statements().value(0),
              MonthOrderQuerySql(QStringLiteral("2101001"), QStringLiteral("01"), QStringLiteral("200503"),
                                 QStringLiteral("200409")));

    // Again: the order pulled is on the bill (ticked), and the clerk ticks the next one as well.
    pick(secondLook, 2);
    Click(QStringLiteral("ToolButton4"));
    ASSERT_EQ(secondLook.size(), 3);
    // On the second look, the order already pulled comes up ticked; the handler then ticks the
    // second order as well.
    EXPECT_TRUE(secondLook.at(0).startsWith(QStringLiteral("x|2005020001")));
    EXPECT_TRUE(secondLook.at(1).startsWith(QStringLiteral("|2005020002")));

    // The first order is on the bill once although it was ticked twice; each pulled line carries
    // its order number and the picker's amount, followed by the empty entry row.
    EXPECT_EQ(LineRows(Items(), 5),
              (QStringList{QStringLiteral("0001|预收货款|100.00||"), QStringLiteral("0002|订金|200.00||"),
                           QStringLiteral("0001|预收货款|%1|2005020001|").arg(first.at(3)),
                           QStringLiteral("0001|预收货款|%1|2005020002|").arg(second.at(3)), QStringLiteral("||||")}));
    // Each pulled order adds a cash payment of 0.00 without maker or time until the bill is saved.
    EXPECT_EQ(LineRows(Payments(), 4),
              (QStringList{QStringLiteral("现金|200.00||张伟|20050315093000"), QStringLiteral("现金|0.00|||"),
                           QStringLiteral("现金|0.00|||"), QStringLiteral("||||")}));
    // The items footer is 300 plus both order amounts, formatted with two decimals.
    EXPECT_EQ(Items()->FooterText(2), FormatFloat(QStringLiteral("0.00"), 300 + first.at(3).toDouble() + second.at(3).toDouble()));
    EXPECT_EQ(Payments()->FooterText(1), QStringLiteral("200.00"));
    EXPECT_TRUE(m_ui.Boxes().isEmpty()) << m_ui.BoxTexts().join(u'\n').toStdString();

    // Saved: the pulled lines go with flag "0", the payments of 0 stamped with who saved them.
    m_ui.AnswerBox(Win::IDYES);
    m_ui.AnswerBox(Win::IDNO);
    Click(QStringLiteral("btnSave"));
    ASSERT_EQ(m_recorder->Updates().size(), 1);
    // Pulled lines go with their order number and flag 0; the stored lines keep flag 1.
    EXPECT_EQ(PacketRows(m_recorder->Updates().at(0).Data2, QStringLiteral("f_dnxh,f_ddh,f_Flag")),
              (QStringList{QStringLiteral("0||1"), QStringLiteral("1||1"), QStringLiteral("2|2005020001|0"),
                           QStringLiteral("3|2005020002|0")}));
    // The zero payments receive the saving operator and the save time, while the stored payment
    // keeps 09:30:00.
    EXPECT_EQ(StoredPayments(Bill, QStringLiteral("f_dnxh,f_zfje,f_czrmc,f_czsj")),
              (QStringList{QStringLiteral("0|200|张伟|20050315093000"), QStringLiteral("1|0|张伟|20050315103000"),
                           QStringLiteral("2|0|张伟|20050315103000")}));
}

TEST_F(TModifyFormSave, TheOrderSearchCoversTheStartMonthAloneAndReportsItsFailure)
{
    // Books started this month: March alone, where the customer has no order.
    m_host.Execute(QStringLiteral("UPDATE tbSysMsg SET f_csz='200503' WHERE f_csmc='qyny'"));
    ASSERT_NE(Open(), nullptr);
    m_recorder->Forget();
    Click(QStringLiteral("ToolButton4"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("错误: 没有相应的订单信息")});
    // Exactly one statement was sent: the single-month search.
    EXPECT_EQ(m_recorder->Statements(),
              QStringList{MonthOrderQuerySql(QStringLiteral("2101001"), QStringLiteral("01"), QStringLiteral("200503"),
                                             QStringLiteral("200503"))});
    // After the recorder refuses statements on this table, the search fails and a different error
    // is shown.
    m_recorder->Refuse(QStringLiteral("spddzb"));
    Click(QStringLiteral("ToolButton4"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("错误: 取得订单信息时出错")});
    // Neither failure added a line: the grid's third row is still the empty entry row.
    EXPECT_EQ(LineRows(Items(), 3).last(), QStringLiteral("||||"));
}

TEST_F(TModifyFormSave, SettingsAreReadWhenShownAndNeverWritten)
{
    // Both values are written before the form opens, so it can only read them.
    TBillFormSettings::Write(QStringLiteral("SplitterSize"), QStringLiteral("250"));
    TBillFormSettings::Write(QStringLiteral("PrintTemplate"), QStringLiteral("abc"));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Named<TPanel>(Form(), QStringLiteral("PanelLeft"))->width(), 250);
    // The combo shows 预收款单 and not the stored value abc.
    EXPECT_EQ(Named<TFlatComboBox>(Form(), QStringLiteral("ChkTemplate"))->currentText(), QStringLiteral("预收款单"));
    // Resizing after the form is shown and then exiting must leave both stored values as they
    // were.
    Form()->SetPanelMainSize(600, 1000);
    Click(QStringLiteral("btnExit"));
    FreeClosedForms();
    EXPECT_EQ(m_panel->findChildren<TFrmprepgatheringModify *>().size(), 0);
    // Closing sends the host the single message 404.
    EXPECT_EQ(m_hostMessages, QStringList{QStringLiteral("404")});
    EXPECT_EQ(TBillFormSettings::Read(QStringLiteral("SplitterSize"), QString()), QStringLiteral("250"));
    EXPECT_EQ(TBillFormSettings::Read(QStringLiteral("PrintTemplate"), QString()), QStringLiteral("abc"));
}

TEST_F(TModifyFormSave, AFormThatCannotStartClosesWhenShown)
{
    // Each case damages the store so that startup fails: one removes the dybm parameter, the other
    // drops the template table.
    const struct {
        const char *Name;
        const char *Sql;
        const char *Box;
    } cases[] = {
        {"no department parameter", "DELETE FROM tbSysMsg WHERE f_csmc='dybm'", "错误: 没有可利用的连锁编码及前台销售柜组编码！"},
        {"no templates", "DROP TABLE tbbbmb", "错误: no such table: tbbbmb"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case damages a separate host's store, leaving the fixture's host as it was set up.
        TTestHost host;
        host.Execute(QString::fromUtf8(c.Sql));
        m_hostMessages.clear();
        const QByteArray op("\x04" "0001");
        // Calls the exported entry point directly with the window handle, the host control, the
        // operation bytes, the panel and this host's dispatch.
        GetZorvaFormBillModify(Win::HandleOf(&m_window), &m_hostControl,
                               reinterpret_cast<const unsigned char *>(op.data()), m_panel, host.Disp());
        // The form closed itself when shown; freeing it here makes the check below meaningful.
        FreeClosedForms();
        EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QString::fromUtf8(c.Box)});
        EXPECT_TRUE(m_panel->findChildren<TFrmprepgatheringModify *>().isEmpty());
        EXPECT_EQ(m_hostMessages, QStringList{QStringLiteral("404")});
        // Releases the context the entry point set up so that the next case starts it again.
        ReleaseHostContext();
    }
}

// The host may take the form away while the clerk is in one of its modal windows: the picker
// or the bill-number box. The choice made there then goes nowhere, and nothing of the form is
// touched once it has gone.
TEST_F(TModifyFormSave, ClosingTheFormUnderItsModalWindowsIsSafe)
{
    // Bill 0000000006 is stored confirmed (state "1"), so the number typed in the bill-number box
    // names a bill the form may not open.
    StoreBill(QStringLiteral("0000000006"), Today, QStringLiteral("1"), {{"0001", 10}}, {{"01", 10}});
    for (const char *button : {"ToolButton4", "btnbillno"}) {
        SCOPED_TRACE(button);
        ASSERT_NE(Open(), nullptr);
        m_recorder->Forget();
        m_hostMessages.clear();
        // The QPointer turns null once the form is deleted, so the handler and the checks can tell
        // that it has gone.
        QPointer<TFrmprepgatheringModify> form = Form();
        m_ui.OnModal([form](QDialog &dialog) {
            // The form's own windows end with it (Cancel); a box of its own may still take an answer.
            const QPointer<QDialog> open(&dialog);
            // Closing the form ends its own windows with Cancel; a box that stays open is still
            // given an answer, which must then go nowhere.
            form->close();
            if (open && open->isVisible()) {
                auto *edit = Named<TFlatEdit>(open, QStringLiteral("Edit"));
                edit->selectAll();
                Clerk::Type(edit, QStringLiteral("6"));
                Clerk::Key(edit, Qt::Key_Return);
            }
        });
        Click(QString::fromLatin1(button));
        FreeClosedForms();
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(m_hostMessages, QStringList{QStringLiteral("404")});
        EXPECT_TRUE(m_recorder->Updates().isEmpty());
        // The picker path has already sent its 3 search statements before the window opens; the
        // bill-number path sends none.
        EXPECT_EQ(m_recorder->Statements().size(), QString::fromLatin1(button) == QLatin1String("ToolButton4") ? 3 : 0)
            << m_recorder->Statements().join(u'\n').toStdString();
        EXPECT_TRUE(m_ui.Boxes().isEmpty()) << m_ui.BoxTexts().join(u'\n').toStdString();
    }
    // Bill 0000000005's items are untouched by either path.
    EXPECT_EQ(StoredItems(Bill, QStringLiteral("f_sfxmbm")), (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));
}
