/*
 * Drives the bill modification form through the fixture and checks three things: which of today's
 * bills it navigates to, how a typed bill number is checked before loading, and which grid cells
 * take input. TModifyBills stores four bills so that only one of them qualifies, and each refusal
 * can be traced to a bill's date, state or department. Each test opens the form and acts through
 * clicks and keys. It then compares the statements the recorder kept, the box texts TUiRecorder
 * caught and the texts of edits and grid rows. Forget clears the kept statements, so later
 * expectations count only what follows it.
 */
#include "ModifyFormFixture.h"
#include "support/TestPrinters.h"

#include "module/bill/TBillFormSettings.h"
#include "module/entry/HostContext.h"
#include "module/entry/ZorvaExports.h"
#include "platform/data/NumberText.h"
#include "platform/data/TDataSet.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TToolButton.h"
#include "platform/win/MessageBox.h"

#include <QApplication>
#include <QDialog>

namespace {

using TFrmprepgatheringModifyTest = ModifyFormFixture;

// Yesterday is the day before the fixture's today. A bill made then exists in March but must be
// refused as not of today.
const QString Today = ModifyToday;
const QString Yesterday = QStringLiteral("20050314");

// The statement of a navigation button over the bills of today of department "01".
QString Navigation(const QString &pick, const QString &tail = QString())
{
    // The text must match the sent statement exactly, trailing spaces included. pick is Min or
    // Max, and tail narrows the search to numbers after or before the current bill. For example,
    // Navigation("Min", "And f_Djh > '0000000005' ") is what btnnext sends while 0000000005 is on
    // show.
    return QStringLiteral("Select IsNull(") + pick +
           QStringLiteral("(f_djh),'0') f_djh From tb200503_Yskmxzb Where f_Zdrq = '20050315' And f_Trbz = '0' "
                          "And f_Bmbm = '01' ") +
           tail;
}

// Today's bill 0000000005 with two items and one payment by cheque, 0000000007 of today but
// confirmed, 0000000009 of today at another department, 0000000003 of yesterday: only the first
// can be modified.
class TModifyBills : public ModifyFormFixture {
protected:
    // Bills are stored in the constructor, before any test opens the form, so that opening's Max
    // statement already sees all four.
    TModifyBills()
    {
        StoreBill(QStringLiteral("0000000003"), Yesterday, QStringLiteral("0"), {{"0001", 80}}, {{"01", 80}});
        // The only bill that passes every filter of Navigation: today, state "0", department "01".
        StoreBill(QStringLiteral("0000000005"), Today, QStringLiteral("0"), {{"0001", 100}, {"0002", 200}},
                  {{"02", 200, "ZP1"}});
        // State "1" fails the f_Trbz = '0' filter.
        StoreBill(QStringLiteral("0000000007"), Today, QStringLiteral("1"), {{"0001", 70}}, {{"01", 70}});
        // Same day and state as 0000000005, but its department "02" fails the f_Bmbm filter.
        StoreBill(QStringLiteral("0000000009"), Today, QStringLiteral("0"), {{"0001", 90}}, {{"01", 90}},
                  QStringLiteral("02"));
    }
};

} // namespace

TEST_F(TModifyBills, OpensOnTheLastModifiableBillOfItsDepartmentAndStopsAtBothEnds)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Form()->windowTitle(), QStringLiteral("预收款单修改"));
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000005"));
    // Opening sends exactly one statement. Its Max over qualifying bills yields 0000000005,
    // because 0000000007 and 0000000009 are filtered out.
    EXPECT_EQ(m_recorder->Statements(), QStringList{Navigation(QStringLiteral("Max"))});
    QStringList header;
    for (const char *box : {"edtbmbm", "edtbmmc", "edtskrq", "edtdjh", "edtkhbm", "edtkhmc", "edtkhzjf", "edtbz_", "edtdkye"})
        header << Edit(QString::fromLatin1(box))->text();
    EXPECT_EQ(header.join(u'|'),
              QStringLiteral("01|百货一部|2005-03-15|0000000005|2101001|北京华联商贸有限公司|BJHLSMYXGS|春节备货|"));
    EXPECT_EQ(Named<TLabel>(Form(), QStringLiteral("edtzdrmc_"))->text(), QStringLiteral("张伟"));
    // Each item row shows code, name, amount and two empty columns. Row 3 is past the two lines
    // and stays blank.
    EXPECT_EQ(LineRows(Items(), 3), (QStringList{QStringLiteral("0001|预收货款|100.00||"), QStringLiteral("0002|订金|200.00||"),
                                                 QStringLiteral("||||")}));
    EXPECT_EQ(RowText(Payments(), 1), QStringLiteral("转账支票|200.00|ZP1|张伟|20050315093000"));
    // The item grid keeps 35 rows even though the bill has two lines.
    EXPECT_EQ(Items()->RowCount(), 35);
    // The footer of the amount column sums the lines: 100 + 200 = 300.00.
    EXPECT_EQ(Items()->FooterText(2), QStringLiteral("300.00"));
    EXPECT_EQ(Payments()->FooterText(1), QStringLiteral("200.00"));
    for (const char *readOnly : {"edtbmbm", "edtbmmc", "edtskrq", "edtdjh", "edtdkye"})
        EXPECT_TRUE(Edit(QString::fromLatin1(readOnly))->isReadOnly()) << readOnly;
    for (const char *typed : {"edtkhbm", "edtkhmc", "edtkhzjf", "edtbz_"})
        EXPECT_FALSE(Edit(QString::fromLatin1(typed))->isReadOnly()) << typed;
    // Browsing controls that exist elsewhere are never created on this form.
    for (const char *absent : {"pnl", "btndep", "btnYM", "btndate", "btnDel", "btnDelete", "btnInsert"})
        EXPECT_EQ(Form()->findChild<QWidget *>(QString::fromLatin1(absent)), nullptr) << absent;
    EXPECT_TRUE(m_ui.Boxes().isEmpty()) << m_ui.BoxTexts().join(u'\n').toStdString();

    // Forget clears the opening statement, so the list checked at the end holds only the three
    // navigation statements.
    m_recorder->Forget();
    // The remark is changed without saving. The refused step below reloads the bill, so the stored
    // remark comes back.
    Edit(QStringLiteral("edtbz_"))->setText(QStringLiteral("改过的备注"));
    Click(QStringLiteral("btnnext"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提示: 已是末张单据!")});
    EXPECT_EQ(Edit(QStringLiteral("edtdjh"))->text(), QStringLiteral("0000000005"));
    EXPECT_EQ(Edit(QStringLiteral("edtbz_"))->text(), QStringLiteral("春节备货")) << "the bill is shown again as stored";
    Click(QStringLiteral("btnprev"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提示: 已是首张单据!")});
    // Min over all qualifying bills equals the bill on show, so the form stays on it with no box.
    Click(QStringLiteral("btnFirst"));
    EXPECT_TRUE(m_ui.Boxes().isEmpty());
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000005"));
    // Each button sends one statement. btnnext takes the Min above the current number, btnprev the
    // Max below it, and btnFirst the plain Min.
    EXPECT_EQ(m_recorder->Statements(),
              (QStringList{Navigation(QStringLiteral("Min"), QStringLiteral("And f_Djh > '0000000005' ")),
                           Navigation(QStringLiteral("Max"), QStringLiteral("And f_Djh < '0000000005' ")),
                           Navigation(QStringLiteral("Min"))}));
}

TEST_F(TModifyBills, NextAndPreviousWalkTodaysUnconfirmedBillsOnly)
{
    // 0000000006 qualifies and lies above 0000000005, so opening lands on it.
    StoreBill(QStringLiteral("0000000006"), Today, QStringLiteral("0"), {{"0003", 60}}, {{"01", 60}});
    // State "2" is filtered out, so 0000000008 never becomes the last bill.
    StoreBill(QStringLiteral("0000000008"), Today, QStringLiteral("2"), {{"0003", 60}}, {{"01", 60}});
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000006"));
    Click(QStringLiteral("btnprev"));
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000005"));
    EXPECT_EQ(RowText(Items(), 1), QStringLiteral("0001|预收货款|100.00||"));
    EXPECT_EQ(RowText(Items(), 3), QStringLiteral("||||"));
    Click(QStringLiteral("btnnext"));
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000006"));
    // btnlast finds the bill already on show and raises no box.
    Click(QStringLiteral("btnlast"));
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000006"));
    EXPECT_TRUE(m_ui.Boxes().isEmpty()) << m_ui.BoxTexts().join(u'\n').toStdString();
}

TEST_F(TFrmprepgatheringModifyTest, WithoutAModifiableBillTheFormOpensEmpty)
{
    // The only stored bill is confirmed, so opening's Max finds nothing.
    StoreBill(QStringLiteral("0000000007"), Today, QStringLiteral("1"), {{"0001", 70}}, {{"01", 70}});
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提示: 没有可供修改的单据!")});
    EXPECT_EQ(m_ui.Boxes().isEmpty(), true);
    EXPECT_TRUE(Edit(QStringLiteral("edtkhbm"))->text().isEmpty());
    EXPECT_EQ(RowText(Items(), 1), QStringLiteral("||||"));
    EXPECT_EQ(Form()->CurrentBill(), QString());
    // With no current bill, btnnext still reports the end. It raises just one box, because nothing
    // is reloaded.
    Click(QStringLiteral("btnnext"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提示: 已是末张单据!")})
        << "no bill to show again, so no second box";
}

TEST_F(TModifyBills, AFailedNavigationStatementIsReportedAndEmptiesTheForm)
{
    ASSERT_NE(Open(), nullptr);
    // Refuse makes every statement containing this text fail, and btnFirst sends one.
    m_recorder->Refuse(QStringLiteral("IsNull(Min"));
    Click(QStringLiteral("btnFirst"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("错误: 数据库拒绝了语句")});
    EXPECT_TRUE(Edit(QStringLiteral("edtkhbm"))->text().isEmpty());
    EXPECT_EQ(RowText(Payments(), 1), QStringLiteral("||||"));
    // After the failure, the header, items and payments are emptied, but the number box is left
    // untouched.
    EXPECT_EQ(Edit(QStringLiteral("edtdjh"))->text(), QStringLiteral("0000000005")) << "the number box keeps its text";
}

TEST_F(TModifyBills, ABillNumberIsCheckedBeforeItIsLoaded)
{
    ASSERT_NE(Open(), nullptr);
    // This bill is stored after opening, so it can only be reached through the bill number box.
    StoreBill(QStringLiteral("0000000006"), Today, QStringLiteral("0"), {{"0003", 60}}, {{"01", 60}});
    // The lookup filters only by number and department. The form itself judges the returned f_zdrq
    // and f_trbz, and each kind of failure gets its own box text.
    const auto lookup = [](const QString &number) {
        return QStringLiteral("Select f_djh,f_zdrq,f_trbz From tb200503_Yskmxzb Where f_djh = '") + number +
               QStringLiteral("' And f_bmbm = '01' ");
    };
    const struct {
        const char *Typed;
        const char *Box;
        QString Statement;
    } refused[] = {
        {"3", "该单据制单日期不在当天,不可修改!", lookup(QStringLiteral("0000000003"))},
        {"7", "该单据不是未确认状态,不可修改!", lookup(QStringLiteral("0000000007"))},
        {"12", "当月没有该单据!", lookup(QStringLiteral("0000000012"))},
        {"9", "当月没有该单据!", lookup(QStringLiteral("0000000009"))}, // another department's
        {"6' or f_djh<>'", "当月没有该单据!", lookup(QStringLiteral("6'' or f_djh<>''"))},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.Typed);
        // Clearing first lets each case expect exactly its own lookup statement.
        m_recorder->Forget();
        Edit(QStringLiteral("edtbz_"))->setText(QStringLiteral("改过的备注"));
        AnswerBillNumber(QString::fromUtf8(c.Typed));
        Click(QStringLiteral("btnbillno"));
        EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提示: ") + QString::fromUtf8(c.Box)});
        EXPECT_EQ(m_recorder->Statements(), QStringList{c.Statement});
        EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000005"));
        // Every refusal reloads the bill on show, which undoes the unsaved remark.
        EXPECT_EQ(Edit(QStringLiteral("edtbz_"))->text(), QStringLiteral("春节备货")) << "the current bill is shown again";
    }

    m_recorder->Forget();
    // Cancelling the box sends nothing, and the number of the bill on show is not looked up again.
    for (const bool cancel : {true, false}) {
        AnswerBillNumber(QStringLiteral("0000000005"), cancel);
        Click(QStringLiteral("btnbillno"));
    }
    EXPECT_TRUE(m_recorder->Statements().isEmpty()) << "cancelled, or the bill on show";
    // "6" is padded to 0000000006; it is today's, unconfirmed and of department 01, so it loads.
    AnswerBillNumber(QStringLiteral("6"));
    Click(QStringLiteral("btnbillno"));
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000006"));
    EXPECT_EQ(RowText(Items(), 1), QStringLiteral("0003|押金|60.00||"));
    EXPECT_TRUE(m_ui.Boxes().isEmpty()) << m_ui.BoxTexts().join(u'\n').toStdString();
}

TEST_F(TFrmprepgatheringModifyTest, StoredPaymentLinesAreLockedAndNewOnesCarryWhoEnteredThem)
{
    // The second payment line has amount 0, to check that a zero line is passed over.
    StoreBill(QStringLiteral("0000000005"), Today, QStringLiteral("0"), {{"0001", 300}},
              {{"02", 300, "ZP1"}, {"03", 0}});
    ASSERT_NE(Open(), nullptr);
    TAdvColumnGrid *grid = Payments();

    // Enter on the method cell of a stored line skips the amount and lands on the cheque column,
    // opening no lookup window.
    ClickCell(grid, 0, 1);
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->Col(), 2) << "Enter on a stored method goes to the cheque number";
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_TRUE(m_ui.ModalTitles().isEmpty());
    // "77" in the cheque cell and "9" then Backspace in the amount cell change nothing, as the row
    // text below shows.
    Clerk::Type(nullptr, QStringLiteral("77"));
    ClickCell(grid, 1, 1);
    Clerk::Type(nullptr, QStringLiteral("9"));
    Press(Qt::Key_Backspace);
    EXPECT_EQ(RowText(grid, 1), QStringLiteral("转账支票|300.00|ZP1|张伟|20050315093000"));
    // The stored line of amount 0 does not hold the cursor.
    ClickCell(grid, 1, 2);
    ClickCell(grid, 0, 3);
    EXPECT_EQ(grid->Row(), 3);

    EnterPayment(3, QStringLiteral("01"), QStringLiteral("50"));
    // A new line records the entering operator's name and the fixture clock, 10:30 on 2005-03-15.
    EXPECT_EQ(RowText(grid, 3), QStringLiteral("现金|50.00||张伟|20050315103000"));
    // The payment footer adds the new line to the stored ones: 300 + 0 + 50 = 350.00.
    EXPECT_EQ(grid->FooterText(1), QStringLiteral("350.00"));
    // A new line takes typing and a new method.
    ClickCell(grid, 0, 3);
    // Unlike a stored line, a new line's method can be retyped. "02" matches a single method, so
    // the lookup takes it at once and moves to the amount.
    Clerk::Type(nullptr, QStringLiteral("02"));
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->Col(), 1) << "the lookup chose the method and went on to the amount";
    EXPECT_EQ(RowText(grid, 3), QStringLiteral("转账支票|50.00||张伟|20050315103000"));
    EXPECT_TRUE(m_ui.Boxes().isEmpty()) << m_ui.BoxTexts().join(u'\n').toStdString();
}

TEST_F(TFrmprepgatheringModifyTest, NoItemCellTakesTyping)
{
    StoreBill(QStringLiteral("0000000005"), Today, QStringLiteral("0"), {{"0001", 300}}, {{"02", 300}});
    ASSERT_NE(Open(), nullptr);
    // All five item columns are tried: typing then Enter, after which the cell must still refuse
    // editing.
    for (const int col : {0, 1, 2, 3, 4}) {
        ClickCell(Items(), col, 1);
        Clerk::Type(nullptr, QStringLiteral("5"));
        Press(Qt::Key_Return);
        EXPECT_FALSE(Items()->CanEditCell(col, 1)) << col;
    }
    EXPECT_EQ(RowText(Items(), 1), QStringLiteral("0001|预收货款|300.00||"));
    EXPECT_TRUE(m_ui.ModalTitles().isEmpty());
}
