/*
 * Drives the prepaid-bill browser through BrowserFixture and checks its requests to the host,
 * recorded as calls of the form "Qn:month|department|...". The tests show what each code does. F9,
 * F10, F11 and F12 send Q1, Q2, Q3 and Q4 for first, previous, next and last. Q5 loads a bill by
 * number, Q6 and Q7 search by date and by month, Q8 lists departments and U2 voids a bill. Each
 * navigation request ends with a flag, "0" in browse mode and "1" in "del" mode. Answer and Pick
 * fill the input and choice boxes that the form opens modally, and TakeCalls returns and clears
 * the recorded calls.
 */
#include "BrowserFixture.h"

#include "module/browse/TBillPrintPath.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TListView.h"
#include "platform/widgets/TSplitter.h"
#include "platform/widgets/TToolButton.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ZorvaHostContract.h"

#include "module/query/TRopWin.h"
#include "platform/report/TReportPreview.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QPushButton>

namespace {

using BrowserTest = BrowserFixture;

// A handler for FlatInputBox: types text over the default and confirms (a null text cancels).
TUiRecorder::TModalHandler Answer(const QString &text)
{
    // A null QString cancels with Escape, but an empty or blank non-null text is typed and
    // confirmed. Select-all makes the typed text replace the offered default rather than append to
    // it.
    return [text](QDialog &dialog) {
        if (text.isNull()) {
            Clerk::Key(nullptr, Qt::Key_Escape);
            return;
        }
        Named<TFlatEdit>(&dialog, QStringLiteral("Edit"))->selectAll();
        Clerk::Type(nullptr, text);
        Clerk::Key(nullptr, Qt::Key_Return);
    };
}

// A handler for FlatSelectQuery: picks the entry at index and confirms.
TUiRecorder::TModalHandler Pick(int index, QStringList *entries = nullptr)
{
    // The combo entries are copied before the pick, so a test can check the list the clerk was
    // offered.
    return [index, entries](QDialog &dialog) {
        auto *box = Named<TFlatComboBox>(&dialog, QStringLiteral("ComboBox"));
        if (entries) {
            for (int k = 0; k < box->count(); ++k)
                *entries << box->itemText(k);
        }
        box->setCurrentIndex(index);
        Clerk::Key(nullptr, Qt::Key_Return);
    };
}

} // namespace

TEST_F(BrowserTest, Opening_ShowsTheDepartmentsLastBillReadOnly)
{
    // The first argument of StoreBill is the number of item lines. Each line is 10.00, so two
    // lines total 20.00.
    StoreBill(1, QStringLiteral("20050310"));
    const QString last = StoreBill(2, QStringLiteral("20050312"));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Form()->windowTitle(), QStringLiteral("预收款单查询"));
    // Opening asks for the last bill of month 200503 and department 05 in browse mode (flag 0),
    // then loads the number returned.
    EXPECT_EQ(TakeCalls(), (QStringList{QStringLiteral("Q4:200503|05|0"), QStringLiteral("Q5:200503|05|") + last}));
    EXPECT_EQ(Shown(), last);
    EXPECT_EQ(Edit(QStringLiteral("edtskrq"))->text(), QStringLiteral("2005-03-12"));
    EXPECT_EQ(Edit(QStringLiteral("edtbmbm"))->text(), QStringLiteral("05"));
    EXPECT_EQ(Edit(QStringLiteral("edtbmmc"))->text(), QStringLiteral("服装鞋帽部"));
    EXPECT_EQ(Edit(QStringLiteral("edtkhbm"))->text(), QStringLiteral("2101002"));
    EXPECT_FALSE(Edit(QStringLiteral("edtkhmc"))->text().isEmpty());
    EXPECT_EQ(Edit(QStringLiteral("edtbz_"))->text(), QStringLiteral("备注20050312"));
    EXPECT_EQ(Named<TLabel>(Form(), QStringLiteral("edtzdrmc_"))->text(), QStringLiteral("李娜"));
    EXPECT_EQ(RowText(Items(), 1), QStringLiteral("0001|预收货款|10.00||行1"));
    EXPECT_EQ(RowText(Items(), 2), QStringLiteral("1001|项目1001|10.00||行2"));
    EXPECT_EQ(RowText(Payments(), 1), QStringLiteral("现金|20.00|ZP1|李娜|20050312093000"));
    EXPECT_EQ(Items()->FooterText(2), QStringLiteral("20.00"));
    EXPECT_EQ(Payments()->FooterText(1), QStringLiteral("20.00"));
    EXPECT_EQ(State(), QStringLiteral("未确认"));
    EXPECT_TRUE(m_ui.Boxes().isEmpty()) << m_ui.BoxTexts().join(u'\n').toStdString();
    // btnDel is shown only in "del" mode, and btndep only for a head-office unit.
    EXPECT_FALSE(Named<TToolButton>(Form(), QStringLiteral("btnDel"))->isVisible());
    EXPECT_FALSE(Named<TToolButton>(Form(), QStringLiteral("btndep"))->isVisible());

    // Nothing on the sheet takes typing.
    for (const char *box : {"edtbmbm", "edtbmmc", "edtkhbm", "edtkhmc", "edtskrq", "edtkhzjf", "edtdjh", "edtbz_"})
        EXPECT_TRUE(Edit(QString::fromLatin1(box))->isReadOnly()) << box;
    // Typing into the item grid leaves row 1 as stored.
    Clerk::Click(Items());
    Clerk::Type(nullptr, QStringLiteral("99"));
    EXPECT_EQ(RowText(Items(), 1), QStringLiteral("0001|预收货款|10.00||行1"));
}

TEST_F(BrowserTest, NoBill_ShowsTheNoneTextAndAnEmptySheet)
{
    ASSERT_TRUE(Open());
    // With no bill, the request for the last one returns none and the form raises that box on
    // opening.
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提示: 已是末张收款单!")});
    EXPECT_EQ(Shown(), QString());
    // The empty sheet still has 35 item rows, with a footer total of 0.00.
    EXPECT_EQ(Items()->RowCount(), 35);
    EXPECT_EQ(Items()->FooterText(2), QStringLiteral("0.00"));
}

TEST_F(BrowserTest, Navigation_RequestsCarryTheDeleteFlagOfTheMode)
{
    const QString a = StoreBill(1, QStringLiteral("20050310"));
    const QString b = StoreBill(1, QStringLiteral("20050311"));
    const QString c = StoreBill(1, QStringLiteral("20050312"));
    // The same walk runs in both modes, and flag is the value expected at the end of every
    // navigation request.
    for (const QString mode : {QString(), QStringLiteral("del")}) {
        SCOPED_TRACE(mode.toStdString());
        const QString flag = mode.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
        ASSERT_TRUE(Open(mode));
        TakeCalls();
        // Each step expects the navigation request, then a Q5 load of the bill the host returned.
        const auto step = [&](int key, const QString &request, const QString &shown) {
            Press(key);
            EXPECT_EQ(TakeCalls(), (QStringList{request, QStringLiteral("Q5:200503|05|") + shown}));
            EXPECT_EQ(Shown(), shown);
        };
        step(Qt::Key_F9, QStringLiteral("Q1:200503|05|") + flag, a);
        // Next and previous carry the number on show: after F9 shows a, F11 sends a and gets b.
        // Then F12 goes to c, and F10 goes back from c to b.
        step(Qt::Key_F11, QStringLiteral("Q3:200503|05|%1|").arg(a) + flag, b);
        step(Qt::Key_F12, QStringLiteral("Q4:200503|05|") + flag, c);
        step(Qt::Key_F10, QStringLiteral("Q2:200503|05|%1|").arg(c) + flag, b);

        // The date is sent without dashes, and the host's answer, c of the 12th, is loaded.
        m_ui.OnModal(Answer(QStringLiteral("2005-03-12")));
        Click(QStringLiteral("btndate"));
        EXPECT_EQ(TakeCalls(), (QStringList{QStringLiteral("Q6:200503|05|20050312|") + flag,
                                            QStringLiteral("Q5:200503|05|") + c}));
        QStringList entries;
        m_ui.OnModal(Pick(0, &entries));
        Click(QStringLiteral("btnYM"));
        // The month list begins with the current month.
        EXPECT_EQ(entries.first(), QStringLiteral("2005年03月"));
        EXPECT_EQ(TakeCalls().first(), QStringLiteral("Q7:200503|05|") + flag);

        // At either end the host says there is none; the bill stays.
        Press(Qt::Key_F11);
        EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提示: 已是末张收款单!")});
        EXPECT_EQ(Shown(), c);
        EXPECT_EQ(TakeCalls(), QStringList{QStringLiteral("Q3:200503|05|%1|").arg(c) + flag});
        // The form must be freed before the other mode opens a new one.
        Form()->close();
        FreeClosedForms();
    }
    EXPECT_TRUE(m_ui.Boxes().isEmpty()) << m_ui.BoxTexts().join(u'\n').toStdString();
}

TEST_F(BrowserTest, BillNumber_IsPaddedAndTheCurrentOneIsNotLoadedAgain)
{
    const QString last = StoreBill();
    ASSERT_TRUE(Open());
    TakeCalls();
    m_ui.OnModal([&](QDialog &dialog) {
        // The input box offers the number of the bill on show as its default.
        EXPECT_EQ(Named<TFlatEdit>(&dialog, QStringLiteral("Edit"))->text(), last);
        Answer(QStringLiteral("123"))(dialog);
    });
    Click(QStringLiteral("btnbillno"));
    // No such bill: the host's refusal is shown and the bill stays.
    EXPECT_EQ(TakeCalls(), QStringList{QStringLiteral("Q5:200503|05|0000000123")});
    EXPECT_EQ(m_ui.TakeBoxTexts().size(), 1);
    EXPECT_EQ(Shown(), last);

    // None of these sends anything. The bill's own number and the same number without leading
    // zeros both pad to the bill on show; blanks count as empty, and a null text cancels.
    for (const QString &typed : {last, QString::number(last.toInt()), QStringLiteral("  "), QString()}) {
        m_ui.OnModal(Answer(typed));
        Click(QStringLiteral("btnbillno"));
        EXPECT_EQ(TakeCalls(), QStringList()) << typed.toStdString();
    }
    m_ui.OnModal(Answer(QStringLiteral("123456789012")));
    Click(QStringLiteral("btnbillno"));
    // A number longer than ten digits keeps only its last ten: 123456789012 becomes 3456789012.
    EXPECT_EQ(TakeCalls(), QStringList{QStringLiteral("Q5:200503|05|3456789012")});
    m_ui.TakeBoxTexts();
    m_ui.OnModal(Answer(QStringLiteral("abc")));
    Click(QStringLiteral("btnbillno"));
    // Text that is not a number is sent as typed, without padding.
    EXPECT_EQ(TakeCalls(), QStringList{QStringLiteral("Q5:200503|05|abc")});
    m_ui.TakeBoxTexts();
}

TEST_F(BrowserTest, Date_NotADateIsRefusedBeforeTheHostIsAsked)
{
    StoreBill(1, QStringLiteral("20050310"));
    ASSERT_TRUE(Open());
    TakeCalls();
    m_ui.OnModal(Answer(QStringLiteral("2005-13-45")));
    Click(QStringLiteral("btndate"));
    // The invalid date raises an error box and sends nothing. The single Q6 checked below comes
    // from the second, valid date.
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("错误: 入账日期不合法！")});
    m_ui.OnModal(Answer(QStringLiteral("2005-03-11")));
    Click(QStringLiteral("btndate"));
    // A valid date with no bills shows the host's none box, and the bill on show stays.
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提示: 该入账日期没有单据!")});
    EXPECT_EQ(TakeCalls(), QStringList{QStringLiteral("Q6:200503|05|20050311|0")});
    // The date on show again asks nothing.
    m_ui.OnModal(Answer(QString()));
    Click(QStringLiteral("btndate"));
    EXPECT_EQ(TakeCalls(), QStringList());
}

TEST_F(BrowserTest, Month_WithoutBillsKeepsTheBillAndSwitchesTheMonth)
{
    const QString march = StoreBill(1, QStringLiteral("20050310"));
    // The third argument of StoreBill names the month, so this bill goes to February's table.
    const QString february = StoreBill(1, QStringLiteral("20050210"), QStringLiteral("200502"));
    ASSERT_TRUE(Open());
    // Setting qyny to 200412 lengthens the month list. Index 2 then falls on 200501, a month with
    // no bills.
    SetParam(QStringLiteral("qyny"), QStringLiteral("200412"));
    QStringList entries;
    // 200501 holds no bill of the department.
    m_ui.OnModal(Pick(2, &entries));
    Click(QStringLiteral("btnYM"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提示: 本月没有收款单!")});
    EXPECT_EQ(Shown(), march);
    // Even though 200501 has no bill, the browse month switches to it, so later navigation asks in
    // 200501 while the March bill stays on show.
    EXPECT_EQ(Form()->BrowseMonth(), QStringLiteral("200501"));
    TakeCalls();
    Press(Qt::Key_F9);
    EXPECT_EQ(TakeCalls(), QStringList{QStringLiteral("Q1:200501|05|0")});
    m_ui.TakeBoxTexts();

    // Index 1 is February, whose last bill is loaded with its own date.
    m_ui.OnModal(Pick(1));
    Click(QStringLiteral("btnYM"));
    EXPECT_EQ(Shown(), february);
    EXPECT_EQ(Edit(QStringLiteral("edtskrq"))->text(), QStringLiteral("2005-02-10"));
    EXPECT_EQ(Form()->BrowseMonth(), QStringLiteral("200502"));
    EXPECT_TRUE(entries.startsWith(QStringLiteral("2005年03月")));
}

TEST_F(BrowserTest, Grids_GrowForALongBillAndComeBackForAShortOne)
{
    const QString longBill = StoreBill(40);
    const QString shortBill = StoreBill(3);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Shown(), shortBill);
    EXPECT_EQ(Items()->RowCount(), 35);
    Press(Qt::Key_F10);
    ASSERT_EQ(Shown(), longBill);
    // A 40-line bill makes the grid two rows longer than its lines, 42, and puts the cursor back
    // on row 1.
    EXPECT_EQ(Items()->RowCount(), 42);
    EXPECT_EQ(RowText(Items(), 40), QStringLiteral("1039|项目1039|10.00||行40"));
    EXPECT_EQ(Items()->FooterText(2), QStringLiteral("400.00"));
    EXPECT_EQ(Items()->Row(), 1);
    Press(Qt::Key_F11);
    EXPECT_EQ(Shown(), shortBill);
    // Paging to a 3-line bill shrinks the grid back to 35 rows and blanks every row after the
    // third, including rows left from the long bill.
    EXPECT_EQ(Items()->RowCount(), 35);
    EXPECT_EQ(RowText(Items(), 4), QStringLiteral("||||"));
    EXPECT_EQ(RowText(Items(), 33), QStringLiteral("||||"));
    EXPECT_EQ(Items()->FooterText(2), QStringLiteral("30.00"));
}

TEST_F(BrowserTest, HeadOffice_OneDepartmentIsTakenAndNoneLeavesTheBrowserEmpty)
{
    // Unit type "00" makes the user head office. Department choice then starts with a Q8 request
    // for the departments holding bills.
    SetParam(QStringLiteral("dwlx"), QStringLiteral("00"));
    m_host.Execute(QStringLiteral("DELETE FROM tb200503_Yskmxzb"));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Named<TToolButton>(Form(), QStringLiteral("btndep"))->isVisible());
    EXPECT_EQ(Form()->BrowseDepartment(), QString());
    EXPECT_EQ(TakeCalls(), QStringList{QStringLiteral("Q8:200503")});
    EXPECT_TRUE(m_ui.ModalTitles().isEmpty());
    // Q8 returns no department, so no picker appears and the browser opens with no department and
    // no bill.
    EXPECT_EQ(Shown(), QString());
    Form()->close();
    FreeClosedForms();

    // With bills in a single department, 04 is taken without a picker.
    const QString bill = StoreBill(1, QStringLiteral("20050310"), QStringLiteral("200503"), QStringLiteral("04"));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(m_ui.ModalTitles().isEmpty());
    EXPECT_EQ(Form()->BrowseDepartment(), QStringLiteral("04"));
    EXPECT_EQ(Shown(), bill);
    EXPECT_TRUE(m_ui.Boxes().isEmpty()) << m_ui.BoxTexts().join(u'\n').toStdString();
}

TEST_F(BrowserTest, HeadOffice_PicksAmongSeveralAndCancellingClosesTheBrowser)
{
    SetParam(QStringLiteral("dwlx"), QStringLiteral("00"));
    const QString bill = StoreBill(1, QStringLiteral("20050310"), QStringLiteral("200503"), QStringLiteral("05"));
    m_ui.OnModal([](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择部门"));
        auto *list = Named<TListView>(&dialog, QStringLiteral("LvBm"));
        list->setFocus();
        // End picks the last department in the picker, which here is 05.
        Clerk::Key(nullptr, Qt::Key_End);
        Clerk::Key(nullptr, Qt::Key_Return);
    });
    ASSERT_TRUE(Open());
    EXPECT_EQ(Form()->BrowseDepartment(), QStringLiteral("05"));
    EXPECT_EQ(Shown(), bill);

    // btndep offers the departments again; its request has no delete flag.
    TakeCalls();
    m_ui.OnModal([](QDialog &dialog) {
        Named<TListView>(&dialog, QStringLiteral("LvBm"))->setFocus();
        Clerk::Key(nullptr, Qt::Key_Home);
        Clerk::Key(nullptr, Qt::Key_Return);
    });
    Click(QStringLiteral("btndep"));
    const QStringList calls = TakeCalls();
    ASSERT_GE(calls.size(), 2);
    // btndep asks for the departments again, then sends the month request for the department
    // chosen with Home. That request carries no mode flag.
    EXPECT_EQ(calls.at(0), QStringLiteral("Q8:200503"));
    EXPECT_EQ(calls.at(1), QStringLiteral("Q7:200503|01"));
    EXPECT_EQ(Edit(QStringLiteral("edtbmbm"))->text(), QStringLiteral("01"));
    EXPECT_EQ(Form()->BrowseDepartment(), QStringLiteral("01"));
    Form()->close();
    FreeClosedForms();

    // Cancelling the picker at opening closes the browser.
    m_ui.OnModal([](QDialog &) { Clerk::Key(nullptr, Qt::Key_Escape); });
    Open();
    FreeClosedForms();
    EXPECT_TRUE(!Form() || !Form()->isVisible());
}

TEST_F(BrowserTest, Void_ShowsThePreviousBillOrLeavesTheSheetCleared)
{
    const QString first = StoreBill(1, QStringLiteral("20050310"));
    const QString second = StoreBill(1, QStringLiteral("20050311"));
    const QString third = StoreBill(1, QStringLiteral("20050312"));
    ASSERT_TRUE(Open(QStringLiteral("del")));
    // "del" mode appends the mode to the form's object name.
    EXPECT_EQ(Form()->objectName(), QStringLiteral("FrmprepgatheringSearchdel"));
    EXPECT_TRUE(Named<TToolButton>(Form(), QStringLiteral("btnDel"))->isVisible());
    Press(Qt::Key_F10);
    ASSERT_EQ(Shown(), second);
    TakeCalls();

    // No sends nothing.
    m_ui.AnswerBox(Win::IDNO);
    Click(QStringLiteral("btnDel"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提问: 确实要作废该单据？")});
    EXPECT_EQ(TakeCalls(), QStringList());

    m_ui.AnswerBox(Win::IDYES);
    Click(QStringLiteral("btnDel"));
    EXPECT_EQ(m_ui.TakeBoxTexts(),
              (QStringList{QStringLiteral("提问: 确实要作废该单据？"), QStringLiteral("提示: 作废成功！")}));
    // On Yes, the form voids the bill (U2, with number and department), then asks for the previous
    // bill in delete mode (flag 1) and loads it.
    EXPECT_EQ(TakeCalls(), (QStringList{QStringLiteral("U2:%1|05").arg(second),
                                        QStringLiteral("Q2:200503|05|%1|1").arg(second),
                                        QStringLiteral("Q5:200503|05|") + first}));
    EXPECT_EQ(Shown(), first);
    // The stored state of the voided bill becomes "2".
    EXPECT_EQ(m_host.Select(QStringLiteral("SELECT f_trbz FROM tb200503_Yskmxzb WHERE f_djh=?"), {second}),
              QStringList{QStringLiteral("2")});

    // The first bill: nothing before it, the sheet stays cleared.
    m_ui.AnswerBox(Win::IDYES);
    // Voiding the first bill finds no previous one. The none box follows the success box and the
    // sheet stays cleared.
    Click(QStringLiteral("btnDel"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), (QStringList{QStringLiteral("提问: 确实要作废该单据？"), QStringLiteral("提示: 作废成功！"),
                                                QStringLiteral("提示: 已是首张收款单!")}));
    EXPECT_EQ(Shown(), QString());
    EXPECT_EQ(Edit(QStringLiteral("edtkhbm"))->text(), QString());
    EXPECT_EQ(RowText(Items(), 1), QStringLiteral("||||"));
    EXPECT_EQ(RowText(Payments(), 1), QStringLiteral("||||"));
    Q_UNUSED(third);
}

TEST_F(BrowserTest, Void_RefusedKeepsTheBillAndBrowseShowsAVoidBill)
{
    // A bill marked confirmed ("1") is refused by the host when voided. The refusal comes as a
    // second, error box, and the bill stays on show.
    const QString bill = StoreBill();
    m_host.Execute(QStringLiteral("UPDATE tb200503_Yskmxzb SET f_trbz='1' WHERE f_djh=?"), {bill});
    ASSERT_TRUE(Open(QStringLiteral("del")));
    EXPECT_EQ(State(), QStringLiteral("已确认"));
    m_ui.AnswerBox(Win::IDYES);
    Click(QStringLiteral("btnDel"));
    const QStringList boxes = m_ui.TakeBoxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.at(1).startsWith(QStringLiteral("错误: "))) << boxes.at(1).toStdString();
    EXPECT_EQ(Shown(), bill);
    Form()->close();
    FreeClosedForms();

    // In browse mode, a void bill (state "2") is still shown, with the state text 作废.
    m_host.Execute(QStringLiteral("UPDATE tb200503_Yskmxzb SET f_trbz='2' WHERE f_djh=?"), {bill});
    ASSERT_TRUE(Open());
    EXPECT_EQ(Shown(), bill);
    EXPECT_EQ(State(), QStringLiteral("作废"));
}

TEST_F(BrowserTest, Settings_SplitterAndTemplateAreReadAndWritten)
{
    StoreBill();
    SetIni(QStringLiteral("SplitterSize"), QStringLiteral("300"));
    ASSERT_TRUE(Open());
    // The stored splitter size becomes the left panel's width when the form opens.
    EXPECT_EQ(Named<QWidget>(Form(), QStringLiteral("PanelLeft"))->width(), 300);
    // Moving the splitter spreads the columns over the panels.
    auto *splitter = Named<TSplitter>(Form(), QStringLiteral("Splitter1"));
    splitter->setSizes({424, splitter->width() - 424 - splitter->handleWidth()});
    emit splitter->splitterMoved(424, 1);
    // After the move, each item column gets the panel width less 24, split four ways: (424 - 24) /
    // 4 = 100. The payment grid splits its own panel the same way over three columns.
    EXPECT_EQ(Items()->ColWidths(0), (424 - 24) / 4);
    EXPECT_EQ(Items()->ColWidths(3), (424 - 24) / 4);
    const int right = Named<QWidget>(Form(), QStringLiteral("PanelRight"))->width();
    EXPECT_EQ(Payments()->ColWidths(2), (right - 24) / 3);
    // Escape closes the form. Closing writes the splitter position and print template and sends
    // the host the message "404".
    Press(Qt::Key_Escape);
    FreeClosedForms();
    EXPECT_FALSE(Form());
    EXPECT_EQ(Ini(QStringLiteral("SplitterSize")), QStringLiteral("424"));
    EXPECT_EQ(Ini(QStringLiteral("PrintTemplate")), QStringLiteral("0"));
    EXPECT_EQ(m_hostMessages, QStringList{QStringLiteral("404")});
}

TEST_F(BrowserTest, Preview_PrintsTheBillOnShow)
{
    const QString first = StoreBill(1, QStringLiteral("20050310"));
    StoreBill(2, QStringLiteral("20050311"));
    ASSERT_TRUE(Open());
    Press(Qt::Key_F9);
    ASSERT_EQ(Shown(), first);
    QStringList texts;
    // The handler collects every text object of the prepared pages, then leaves through btnExit.
    m_ui.OnModal([&texts](QDialog &dialog) {
        auto *preview = qobject_cast<TReportPreview *>(&dialog);
        ASSERT_NE(preview, nullptr);
        for (const TPreparedPage &page : preview->Prepared().Pages)
            for (const TReportObject &o : page.Objects)
                if (o.Kind == TReportObjectKind::Text)
                    texts << o.Text;
        Clerk::Click(Named<QPushButton>(&dialog, QStringLiteral("btnExit")));
    });
    Press(Qt::Key_V, Qt::ControlModifier);
    // No answer is left pending, so the preview did open and was handled.
    EXPECT_EQ(m_ui.PendingAnswers(), 0);
    EXPECT_TRUE(texts.join(u' ').contains(first)) << texts.join(u' ').toStdString();
    // The print data set holds only the bill on show.
    EXPECT_EQ(Form()->PrintPath()->cdsPrint().RecordCount(), 1);
}

TEST_F(BrowserTest, DetailView_ShowsTheBillInADialogAndEscEndsIt)
{
    const QString bill = StoreBill(2, QStringLiteral("20050310"));
    QWidget opener;
    // CreateDetailView loads the given bill at once, with a single Q5 request before anything is
    // shown.
    std::unique_ptr<TFrmprepgatheringSearch> view = TFrmprepgatheringSearch::CreateDetailView(
        &opener, m_disp, QStringLiteral("0001"), QStringLiteral("05"), bill, QStringLiteral("200503"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("商品收款单显示"));
    EXPECT_EQ(TakeCalls(), QStringList{QStringLiteral("Q5:200503|05|") + bill});
    m_ui.OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("商品收款单显示"));
        // The detail view runs as a modal dialog of fixed size, with the department button hidden.
        // Escape pressed on its grid ends it.
        EXPECT_EQ(dialog.size(), QSize(744, 470));
        EXPECT_EQ(Named<TFlatEdit>(&dialog, QStringLiteral("edtdjh"))->text(), bill);
        EXPECT_EQ(Named<TAdvColumnGrid>(&dialog, QStringLiteral("sgdInputys"))->Cells(0, 2), QStringLiteral("1001"));
        EXPECT_FALSE(Named<TToolButton>(&dialog, QStringLiteral("btndep"))->isVisible());
        Clerk::Click(Named<TAdvColumnGrid>(&dialog, QStringLiteral("sgdInputys")));
        Clerk::Key(nullptr, Qt::Key_Escape);
    });
    view->ShowModal();
    EXPECT_EQ(m_ui.PendingAnswers(), 0);
    // Ending the detail view sends the host no message, but it still writes the print template
    // setting.
    EXPECT_TRUE(m_hostMessages.isEmpty());
    EXPECT_EQ(Ini(QStringLiteral("PrintTemplate")), QStringLiteral("0"));
    view.reset();

    // A bill the host does not give closes the view as soon as it shows.
    view = TFrmprepgatheringSearch::CreateDetailView(&opener, m_disp, QStringLiteral("0001"), QStringLiteral("05"),
                                                     QStringLiteral("0000009999"), QStringLiteral("200503"));
    EXPECT_EQ(m_ui.TakeBoxTexts().size(), 1);
    m_ui.OnModal([](QDialog &) {});
    view->ShowModal();
    EXPECT_FALSE(view->isVisible());
}

TEST_F(BrowserTest, VoidAudit_WhoVoidedTheBillIsKeptAndShownOverTheState)
{
    const QString first = StoreBill(1, QStringLiteral("20050310"));
    const QString second = StoreBill(1, QStringLiteral("20050311"));
    ASSERT_TRUE(Open(QStringLiteral("del")));
    ASSERT_EQ(Shown(), second);
    EXPECT_EQ(Named<QWidget>(Form(), QStringLiteral("pnl"))->toolTip(), QString());
    m_ui.AnswerBox(Win::IDYES);
    Click(QStringLiteral("btnDel"));
    EXPECT_EQ(m_ui.TakeBoxTexts(),
              (QStringList{QStringLiteral("提问: 确实要作废该单据？"), QStringLiteral("提示: 作废成功！")}));
    ASSERT_EQ(Shown(), first);
    // Voiding stores who did it and when, taken from the operator and the fixture clock, next to
    // state "2".
    EXPECT_EQ(m_host.Select(QStringLiteral("SELECT f_trbz,f_zfrbm,f_zfrmc,f_zfsj FROM tb200503_Yskmxzb WHERE f_djh=?"),
                            {second}),
              QStringList{QStringLiteral("2|0001|张伟|20050315103000")});
    Form()->close();
    FreeClosedForms();

    // Browse mode pages to the void bill too: "作废", and who voided it when the clerk points at it.
    ASSERT_TRUE(Open());
    ASSERT_EQ(Shown(), second);
    EXPECT_EQ(State(), QStringLiteral("作废"));
    // The state panel's tooltip shows the voider and the time only while a void bill is on show.
    // Moving to an unconfirmed bill clears it.
    EXPECT_EQ(Named<QWidget>(Form(), QStringLiteral("pnl"))->toolTip(),
              QStringLiteral("作废人：0001 张伟\n作废时间：2005-03-15 10:30:00"));
    Press(Qt::Key_F9);
    EXPECT_EQ(State(), QStringLiteral("未确认"));
    EXPECT_EQ(Named<QWidget>(Form(), QStringLiteral("pnl"))->toolTip(), QString());
}

TEST_F(BrowserTest, Help_ListsTheTemplateFieldsAndTheShortcuts)
{
    ASSERT_TRUE(Open());
    m_ui.TakeBoxTexts();
    const QStringList lines = Form()->RopHelp->Lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("可输出项(报表名称为: 收/付款单 )"));
    // The shortcut list begins after this header line, and at least one template field line must
    // come before it.
    const qsizetype shortcuts = lines.indexOf(QStringLiteral("快捷键："));
    ASSERT_GT(shortcuts, 1);
    EXPECT_EQ(lines.mid(shortcuts + 1),
              (QStringList{QStringLiteral("    首  张: F9"), QStringLiteral("    前一张: F10"), QStringLiteral("    下一张: F11"),
                           QStringLiteral("    末  张: F12"), QStringLiteral("    预  览: Ctrl+V"),
                           QStringLiteral("    打  印: Ctrl+P"), QStringLiteral("    退  出: ESc")}));
}

TEST_F(BrowserTest, DetailView_OutlivesAnOpenerFreedWhileItShows)
{
    const QString bill = StoreBill();
    auto *opener = new QWidget;
    std::unique_ptr<TFrmprepgatheringSearch> view = TFrmprepgatheringSearch::CreateDetailView(
        opener, m_disp, QStringLiteral("0001"), QStringLiteral("05"), bill, QStringLiteral("200503"));
    // The opener is deleted while the view runs modally.
    m_ui.OnModal([&](QDialog &) { delete opener; });
    view->ShowModal();
    // The view detaches from its freed opener, still shows its bill, writes its setting and sends
    // no host message.
    EXPECT_EQ(view->parentWidget(), nullptr);
    EXPECT_EQ(Ini(QStringLiteral("PrintTemplate")), QStringLiteral("0"));
    EXPECT_EQ(Named<TFlatEdit>(view.get(), QStringLiteral("edtdjh"))->text(), bill);
    view.reset();
    EXPECT_TRUE(m_hostMessages.isEmpty());
}

TEST_F(BrowserTest, ClosedWhileAsking_TheAnswerGoesNowhere)
{
    StoreBill();
    ASSERT_TRUE(Open());
    TakeCalls();
    // The host switches forms while the clerk types a number, then the clerk confirms it.
    m_ui.OnModal([this](QDialog &dialog) {
        const QPointer<QDialog> box(&dialog);
        // The form closes and deferred deletions run while the number box is still up, so the box
        // goes with the form.
        Form()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The box belongs to the window and goes with it; were it still up, the answer typed
        // there would still go nowhere.
        EXPECT_FALSE(box);
        if (box && box->isVisible())
            Answer(QStringLiteral("123"))(*box);
    });
    Click(QStringLiteral("btnbillno"));
    FreeClosedForms();
    EXPECT_FALSE(Form());
    // Nothing reaches the host after the box is gone, and the form's close still sends its "404"
    // message.
    EXPECT_EQ(TakeCalls(), QStringList());
    EXPECT_EQ(m_hostMessages, QStringList{QStringLiteral("404")});
}

TEST_F(BrowserTest, ClosedWhileChoosingADepartment_NothingIsAskedAfterwards)
{
    SetParam(QStringLiteral("dwlx"), QStringLiteral("00"));
    StoreBill();
    // At opening, Return takes the picker's default department, so that the form opens.
    m_ui.OnModal([](QDialog &) { Clerk::Key(nullptr, Qt::Key_Return); });
    ASSERT_TRUE(Open());
    TakeCalls();
    m_ui.OnModal([this](QDialog &dialog) {
        // The picker belongs to the window and goes with it.
        const QPointer<QDialog> picker(&dialog);
        Form()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(picker);
    });
    Click(QStringLiteral("btndep"));
    FreeClosedForms();
    EXPECT_FALSE(Form());
    // Only the department list request is made. With the picker destroyed, no month request
    // follows.
    EXPECT_EQ(TakeCalls(), QStringList{QStringLiteral("Q8:200503")});
}

TEST_F(BrowserTest, OpeningFails_TheWindowClosesWhenShownAndKeepsTheSettings)
{
    StoreBill();
    const struct {
        const char *Case;
        qint32 Refused;
        const char *Box;
    } cases[] = {{"templates", DISPID_GetReportTemplates, "错误: 主机拒绝"},
                 {"bill", DISPID_BillQuery, "错误: 主机拒绝"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        // Refused makes the fixture's host turn down the call with that id.
        m_calls->Refused = c.Refused;
        Open();
        FreeClosedForms();
        EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QString::fromUtf8(c.Box)});
        if (c.Refused == DISPID_GetReportTemplates) {
            EXPECT_FALSE(Form()) << "closed as soon as it was shown";
            // When the templates are refused, the form closes as soon as it shows, and the
            // splitter size is never written.
            EXPECT_EQ(Ini(QStringLiteral("SplitterSize")), QStringLiteral("<none>"));
        } else {
            // A bill that cannot be fetched leaves the browser open and empty.
            ASSERT_TRUE(Form());
            EXPECT_EQ(Shown(), QString());
            Form()->close();
            FreeClosedForms();
        }
        m_calls->Refused = 0;
    }
    // Without the qyny parameter, opening fails with one error box and the form closes.
    m_host.Execute(QStringLiteral("DELETE FROM tbSysMsg WHERE f_csmc='qyny'"));
    Open();
    FreeClosedForms();
    EXPECT_FALSE(Form());
    const QStringList boxes = m_ui.TakeBoxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("错误: "))) << boxes.first().toStdString();
}
