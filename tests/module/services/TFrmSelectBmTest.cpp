/*
 * Tests the department picker, TFrmSelectBm, by driving it with keys and clicks through Clerk. The
 * fixture fills five departments and shows the picker active. TUiRecorder handlers answer the
 * modal boxes a key opens: the F3 input box, the not-found warning and the help note. They are
 * registered before the key that opens them and are used in the order they were queued. The tests
 * cover F3 and Ctrl+F3 searches through codes and names, choosing and cancelling, an empty picker,
 * and an owner form that closes or is freed while the picker is modal.
 */
#include "module/common/UiShot.h"

#include "module/entry/TFrmBase.h"
#include "module/query/TRopInst.h"
#include "module/services/TFrmSelectBm.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TListItem.h"
#include "platform/widgets/TListView.h"
#include "support/Clerk.h"
#include "support/TUiRecorder.h"
#include "support/TestPrinters.h"

#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// The picker as the bill browser opens it, with five departments, shown and driven by keys.
class DepartmentPicker : public testing::Test {
protected:
    // Departments are added before the picker is shown, in this order, so row 2 is code 0201 and
    // row 4 is 0401.
    void SetUp() override
    {
        const QList<QPair<QString, QString>> departments = {
            {"0101", "总部"}, {"0102", "东门店"}, {"0201", "西门店"}, {"0301", "南门店"}, {"0401", "北门西店"}};
        for (const auto &[code, name] : departments)
            Picker.AddDepartment(code, name);
        Show();
    }
    // Tests that reopen the picker after a choice closed it call this again; the list is found by
    // its object name after showing.
    void Show()
    {
        Clerk::ShowActive(&Picker);
        List = Named<TListView>(&Picker, "LvBm");
    }
    // F3 answered with text, or cancelled when text is null.
    void SearchFor(const QString &text, bool expectNotFound = false)
    {
        Recorder.OnModal([text](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("输入"));
            if (text.isNull()) {
                Clerk::Key(nullptr, Qt::Key_Escape);
                return;
            }
            Clerk::Type(nullptr, text);
            Clerk::Key(nullptr, Qt::Key_Return);
        });
        // The warning handler is queued after the input-box handler because the warning opens only
        // once the input box has closed.
        if (expectNotFound)
            ExpectNotFound();
        Clerk::Key(nullptr, Qt::Key_F3);
        // The box that just closed left the picker inactive, so it is activated again before the
        // next key press reaches the list.
        ReturnToPicker();
    }
    // As the window system does when a dialog on top closes.
    void ReturnToPicker()
    {
        Picker.activateWindow();
        Clerk::Focused();
    }
    // The warning that no department matches, answered with Enter.
    void ExpectNotFound()
    {
        Recorder.OnModal([](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("警告"));
            EXPECT_EQ(Named<TLabel>(&d, "Message")->text(), QStringLiteral("找不到该部门！"));
            EXPECT_NE(d.findChild<QWidget *>(QStringLiteral("OK")), nullptr);
            Clerk::Key(nullptr, Qt::Key_Return);
        });
    }
    // Ctrl+F3 repeats the last search from the selected row; the warning's handler must be queued
    // before the key is pressed.
    void FindNextExpectingNone()
    {
        ExpectNotFound();
        Clerk::Key(nullptr, Qt::Key_F3, Qt::ControlModifier);
        ReturnToPicker();
    }
    int Row() const { return List->ItemIndex(); }

    // Declared before Picker, so the picker is destroyed first and the recorder outlives any box
    // the picker raises.
    TUiRecorder Recorder;
    TFrmSelectBm Picker;
    TListView *List = nullptr;
};

TEST_F(DepartmentPicker, OpensOnTheFirstRowWithCodesAndNames)
{
    EXPECT_EQ(Picker.windowTitle(), QStringLiteral("选择部门"));
    EXPECT_EQ(Clerk::Focused(), List);
    EXPECT_EQ(Row(), 0);
    EXPECT_EQ(List->ColumnCaption(0), QStringLiteral("部门编码"));
    EXPECT_EQ(List->columnWidth(1), 130);
    EXPECT_EQ(List->Item(2)->SubItem(0), QStringLiteral("西门店"));
    SaveShot(Picker, QStringLiteral("select-bm"));
}

TEST_F(DepartmentPicker, FindWalksMatchesInNamesAndThenReportsTheEnd)
{
    // The padded text still selects row 2, so the spaces around it are not part of what is
    // searched for.
    SearchFor(QStringLiteral("  西门 "));
    EXPECT_EQ(Row(), 2) << "only the third row's name holds the text";
    EXPECT_TRUE(Picker.isVisible());
    FindNextExpectingNone();
    EXPECT_EQ(Row(), 2);

    // The text 门店 is held by rows 1 to 3 but not by row 0 or row 4, so repeated Ctrl+F3 steps 1,
    // 2, 3 and then warns, leaving row 3 selected.
    SearchFor(QStringLiteral("门店"));
    EXPECT_EQ(Row(), 1);
    Clerk::Key(nullptr, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(Row(), 2);
    Clerk::Key(nullptr, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(Row(), 3);
    FindNextExpectingNone();
    EXPECT_EQ(Row(), 3);
}

TEST_F(DepartmentPicker, CodesMatchAnywhereAndANewSearchStartsFromTheTop)
{
    List->SetItemIndex(3);
    // The codes 0101 and 0102 hold 01 at their start, while 0201 and 0301 hold it at their end.
    SearchFor(QStringLiteral("01"));
    EXPECT_EQ(Row(), 0) << "F3 starts at the first row, whatever is selected";
    Clerk::Key(nullptr, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(Row(), 1);
    Clerk::Key(nullptr, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(Row(), 2) << "0201 holds 01 at its end";
    Clerk::Key(nullptr, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(Row(), 3);
}

// Ctrl+F3 with no earlier search, and again after the F3 box was cancelled, raises no box and
// keeps row 1; only the one input box is recorded.
TEST_F(DepartmentPicker, NothingHappensWithoutASearchText)
{
    List->SetItemIndex(1);
    Clerk::Key(nullptr, Qt::Key_F3, Qt::ControlModifier);
    SearchFor(QString());
    Clerk::Key(nullptr, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(Row(), 1);
    EXPECT_TRUE(Recorder.Boxes().isEmpty());
    EXPECT_EQ(Recorder.ModalTitles(), QStringList({QStringLiteral("输入")}));
}

TEST_F(DepartmentPicker, SearchIsCaseSensitive)
{
    // The department is added after SetUp showed the picker and becomes row 5; the lower-case text
    // leaves the selection on row 0.
    Picker.AddDepartment(QStringLiteral("A01"), QStringLiteral("Annex"));
    SearchFor(QStringLiteral("annex"), true);
    EXPECT_EQ(Row(), 0);
}

TEST_F(DepartmentPicker, EnterOkOrDoubleClickChooseTheSelectedRow)
{
    struct TCase {
        const char *Action;
        std::function<void(TFrmSelectBm &, TListView *)> Choose;
    };
    const TCase cases[] = {
        {"Enter", [](TFrmSelectBm &, TListView *) { Clerk::Key(nullptr, Qt::Key_Return); }},
        {"OK", [](TFrmSelectBm &picker, TListView *) { Clerk::Click(Named<TFlatButton>(&picker, "btnOk")); }},
        {"double-click",
         [](TFrmSelectBm &, TListView *list) {
             Clerk::DoubleClick(list->viewport(), list->visualItemRect(list->Item(1)).center());
         }},
    };
    // Each case reopens the picker, because every choice closes it; row 1 holds code 0102.
    for (const TCase &c : cases) {
        Show();
        List->SetItemIndex(1);
        c.Choose(Picker, List);
        EXPECT_FALSE(Picker.isVisible()) << c.Action;
        EXPECT_EQ(Picker.result(), TDialogForm::mrOk) << c.Action;
        EXPECT_EQ(Picker.SelectedCode(), QStringLiteral("0102")) << c.Action;
    }
}

TEST_F(DepartmentPicker, EscAndTheCloseBoxCancel)
{
    Clerk::Key(nullptr, Qt::Key_Escape);
    EXPECT_FALSE(Picker.isVisible());
    EXPECT_EQ(Picker.result(), TDialogForm::mrCancel);
    Show();
    // Closing the window as the close box does gives the same cancel result as Esc.
    Picker.close();
    EXPECT_EQ(Picker.result(), TDialogForm::mrCancel);
}

TEST(DepartmentPickerEmpty, SelectsNothingOkDoesNothingEscCancels)
{
    // With no departments, OK leaves the picker open and nothing is selected; only Esc ends it.
    TFrmSelectBm picker;
    Clerk::ShowActive(&picker);
    EXPECT_EQ(picker.SelectedCode(), QString());
    Clerk::Click(Named<TFlatButton>(&picker, "btnOk"));
    EXPECT_TRUE(picker.isVisible());
    Clerk::Key(nullptr, Qt::Key_Escape);
    EXPECT_EQ(picker.result(), TDialogForm::mrCancel);
}

TEST_F(DepartmentPicker, HelpShowsTheShortcutKeys)
{
    // The help note is a TRopInst showing four lines; Space dismisses it, and the picker stays
    // open.
    Recorder.OnModal([](QDialog &d) {
        auto *note = dynamic_cast<TRopInst *>(&d);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->Lines(), QStringList({QStringLiteral("快捷键："), QStringLiteral("    查  找: F3"),
                                              QStringLiteral("    继续查找:Ctrl+F3"), QStringLiteral("    退  出: ESC")}));
        Clerk::Key(&d, Qt::Key_Space);
    });
    Clerk::Click(Named<TFlatButton>(&Picker, "btnhelp"));
    EXPECT_TRUE(Picker.isVisible());
}

} // namespace

// The picker of a form that closes or goes while the picker is open: it ends with Cancel, or
// goes with the form, and nothing of it runs afterwards, also when F3's box was up.
TEST(DepartmentPickerOwner, ClosingOrFreeingTheFormEndsThePicker)
{
    // Each way is tried from the picker's first modal handler. Freed deletes the owner, which
    // takes the picker with it, so the QPointer becomes null. ClosedUnderTheSearchBox presses F3,
    // and its second handler closes the owner and then submits a text that matches nothing. Two
    // recorded modals show that no not-found warning followed.
    enum class TWay { Closed, Freed, ClosedUnderTheSearchBox };
    for (const TWay way : {TWay::Closed, TWay::Freed, TWay::ClosedUnderTheSearchBox}) {
        SCOPED_TRACE(int(way));
        TUiRecorder recorder;
        // The owner is held through QPointer because the Freed case deletes it inside the loop;
        // deleting the nulled pointer at the end then does nothing.
        QPointer<TFrmBase> owner = new TFrmBase(nullptr);
        Clerk::ShowActive(owner);
        QPointer<TFrmSelectBm> picker = new TFrmSelectBm(owner);
        picker->AddDepartment(QStringLiteral("0101"), QStringLiteral("总部"));
        recorder.OnModal([&](QDialog &) {
            if (way == TWay::Freed)
                delete owner.data();
            else if (way == TWay::Closed)
                owner->close();
            else
                Clerk::Key(nullptr, Qt::Key_F3);
        });
        if (way == TWay::ClosedUnderTheSearchBox) {
            recorder.OnModal([&](QDialog &box) {
                owner->close();
                Clerk::Type(&box, QStringLiteral("不存在"));
                Clerk::Key(nullptr, Qt::Key_Return);
            });
        }

        // ShowModal returns only once the closing or freeing inside a handler has ended the
        // picker.
        const int result = picker->ShowModal();

        EXPECT_NE(result, int(TDialogForm::mrOk));
        EXPECT_EQ(picker == nullptr, way == TWay::Freed);
        // A search under a closed form goes no further: no "找不到该部门！".
        EXPECT_EQ(recorder.ModalTitles().size(), way == TWay::ClosedUnderTheSearchBox ? 2 : 1);
        delete owner.data();
    }
}
