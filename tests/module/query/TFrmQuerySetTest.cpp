/*
 * Drives the condition-builder dialog TFrmQuerySet through its modal loop the way a clerk would,
 * then checks the rows it keeps and the condition text it writes. Each test creates the form with
 * Query or CreateFilter, binds it to the sample dataset and passes a clerk lambda to Run. The
 * recorder hands that lambda the dialog once ShowModal opens it. Nested windows such as message
 * boxes, the relation question and the input box are answered by handlers queued on the same
 * recorder. Each Expect... call must therefore come before the key or click that opens its window.
 */
#include "QueryFields.h"

#include "module/query/TFrmQuerySet.h"
#include "platform/widgets/FontSubstitutes.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TListItem.h"
#include "platform/widgets/TListView.h"
#include "support/Clerk.h"
#include "support/TUiRecorder.h"
#include "support/TestPrinters.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The table aliases given to CreateQuery; in query mode the written condition prefixes fields with
// zb and cb, as in zb.f_Bmbm and cb.f_Zfje.
const QString Aliases = QStringLiteral("zb,cb,zffsda,bmda,csda");

// Builds an expression row from UTF-8 literals, so case tables can be written with plain char
// strings.
TConditionRow E(const char *caption, const char *op, const char *value)
{
    return TConditionRow::Expression(QString::fromUtf8(caption), QString::fromUtf8(op), QString::fromUtf8(value));
}

// Builds the relation row that joins two expressions.
TConditionRow R(const char *relation)
{
    return TConditionRow::Joint(QString::fromUtf8(relation));
}

// Renders rows as one comparable string: a relation as its word, an expression as caption,
// operator and value, all joined by " / "; an empty list gives an empty string.
QString Text(const TConditionRows &rows)
{
    QStringList parts;
    for (const TConditionRow &row : rows)
        parts << (row.IsRelation() ? row.Relation : row.Caption + ' ' + row.Operator + ' ' + row.Value);
    return parts.join(QStringLiteral(" / "));
}

// A key as the clerk presses it: to the control of the dialog that has the focus.
void Press(QDialog &dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focused = Clerk::Focused();
    // Falls back to the dialog itself when nothing has focus or the focus is outside it, so the
    // key always lands in this dialog.
    Clerk::Key(focused && dialog.isAncestorOf(focused) ? focused : &dialog, key, modifiers);
}

void Choose(QDialog &d, const char *combo, const char *text)
{
    auto *box = Named<TFlatComboBox>(&d, QString::fromUtf8(combo));
    box->setFocus();
    // findText gives -1 for an unknown caption, which clears the selection instead of failing
    // here.
    box->setCurrentIndex(box->findText(QString::fromUtf8(text)));
}

// The clerk picks field and operator, types the value and presses Enter in the value box.
void Add(QDialog &d, const char *field, const char *op, const char *value)
{
    Choose(d, "cbxField", field);
    Choose(d, "cbxFactor", op);
    auto *edit = Named<TFlatEdit>(&d, "editValue");
    edit->setFocus();
    // Selecting all first makes the typed value replace any earlier text rather than append to it.
    edit->selectAll();
    Clerk::Type(edit, QString::fromUtf8(value));
    // The relation question, when one is due, opens inside this call, so its handler must be
    // queued before Add is called.
    Clerk::Key(edit, Qt::Key_Return);
}

void SelectRow(QDialog &d, int row)
{
    auto *list = Named<TListView>(&d, "lvwLogic");
    // Clicks the centre of the row's rectangle on the viewport, so selection goes through the
    // list's own mouse handling.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->Item(row)).center());
}

// The row list's popup entry with this caption, searched through its submenu too.
QAction *MenuEntry(QDialog &d, const char *caption)
{
    // Submenu actions are appended while the loop runs, so entries at any depth are searched level
    // by level; an index loop is used because appending would invalidate range-for iterators.
    QList<QAction *> actions = Named<TListView>(&d, "lvwLogic")->actions();
    for (int i = 0; i < actions.size(); ++i) {
        if (actions.at(i)->text() == QString::fromUtf8(caption))
            return actions.at(i);
        if (actions.at(i)->menu())
            actions << actions.at(i)->menu()->actions();
    }
    // Records a non-fatal failure that names the caption.
    ADD_FAILURE() << "no popup entry " << caption;
    return nullptr;
}

QString MessageOf(QDialog &box)
{
    // Message boxes show their text in a label named Message.
    return Named<TLabel>(&box, "Message")->text();
}

class TFrmQuerySetTest : public testing::Test {
protected:
    void SetUp() override { InstallFontSubstitutes(); }

    // Each call replaces Builder with a fresh form; the rows become its initial conditions and the
    // help text is what the help button shows.
    void Query(const TConditionRows &rows = {}, const QString &help = QString())
    {
        Builder = TFrmQuerySet::CreateQuery(QStringLiteral("收款单查询条件设置："), Aliases, help, &rows, QString());
        Builder->SetDataSet(&Data);
    }

    // Queues the clerk for the next modal window and then blocks in ShowModal; the result is the
    // dialog's modal result, e.g. mrOk or mrCancel.
    int Run(std::function<void(QDialog &)> clerk)
    {
        Recorder.OnModal(std::move(clerk));
        return Builder->ShowModal();
    }

    // The next message dialog: its text, answered with a key.
    void ExpectMessage(const char *text, int key = Qt::Key_Return)
    {
        // The text pointer is copied, so it must stay valid until the box opens; string literals
        // do.
        Recorder.OnModal([text, key](QDialog &box) {
            EXPECT_EQ(MessageOf(box), QString::fromUtf8(text));
            Press(box, key);
        });
    }

    // The next relation question: its items in order, answered with the item at index (or Esc).
    void ExpectRelation(QStringList items, int choose)
    {
        Recorder.OnModal([items, choose](QDialog &question) {
            EXPECT_EQ(question.windowTitle(), QStringLiteral("选择框"));
            EXPECT_EQ(Named<QLabel>(&question, "Prompt")->text(), QStringLiteral("请选择一个逻辑关系："));
            auto *box = Named<TFlatComboBox>(&question, "ComboBox");
            EXPECT_EQ(box->Items(), items);
            EXPECT_EQ(box->currentIndex(), 0) << "the first item is preselected";
            // A negative index stands for declining with Esc.
            if (choose < 0) {
                Press(question, Qt::Key_Escape);
                return;
            }
            box->setCurrentIndex(choose);
            Press(question, Qt::Key_Return);
        });
    }

    // Builder is declared last, so it is destroyed before Data, which the form points to after
    // SetDataSet.
    TDataSet Data = DetailQueryRows();
    TUiRecorder Recorder;
    std::unique_ptr<TFrmQuerySet> Builder;
};

} // namespace

TEST_F(TFrmQuerySetTest, TheRelationQuestionPreselectsTheLastRelationChosen)
{
    Query();
    const int result = Run([&](QDialog &d) {
        // A title hint without the frameless flag would mean a title bar.
        EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowTitleHint) && !d.windowFlags().testFlag(Qt::FramelessWindowHint))
            << "no title bar";
        Add(d, "部门编码", "等于", "01"); // the first row asks nothing
        // Answers the question raised by the next Add; choosing 或者 moves it to the front of the
        // following question's list.
        ExpectRelation({"并且", "或者"}, 1);
        Add(d, "含税金额", "大于", "100");
        // Esc declines, so the third expression is not added, but its field, operator and value
        // stay in the boxes for the Enter below.
        ExpectRelation({"或者", "并且"}, -1);
        Add(d, "单据号", "部分等于", "3"); // not confirmed: nothing added
        ExpectRelation({"或者", "并且"}, 1);
        Clerk::Key(Named<TFlatEdit>(&d, "editValue"), Qt::Key_Return);
        Clerk::Click(Named<TFlatButton>(&d, "btnExit"));
    });
    // Exit gives mrCancel, yet Rows still holds everything built before it.
    EXPECT_EQ(result, TDialogForm::mrCancel);
    EXPECT_EQ(Text(Builder->Rows()), QStringLiteral("部门编码 等于 01 / 或者 / 含税金额 大于 100 / 并且 / 单据号 部分等于 3"));
}

TEST_F(TFrmQuerySetTest, TheSameExpressionAgainConfirmsWhenLastAndIsRefusedElsewhere)
{
    Query();
    EXPECT_EQ(Run([&](QDialog &d) {
                  Add(d, "部门编码", "左等于", "01");
                  // Index 0 picks 并且 for the question raised by the next Add.
                  ExpectRelation({"并且", "或者"}, 0);
                  Add(d, "含税金额", "大于", "100");
                  // Answers the Add after it: repeating the first expression, which is no longer
                  // last, is refused.
                  ExpectMessage("该逻辑表达式已经存在。");
                  Add(d, "部门编码", "左等于", "01");
                  // Repeating the last row confirms the dialog and closes it with mrOk.
                  Add(d, "含税金额", "大于", "100"); // the last row again: OK
              }),
              TDialogForm::mrOk);
    // 左等于 turns into LIKE '01%', 并且 into And, and each expression is put in parentheses.
    EXPECT_EQ(Builder->ConditionText(), QStringLiteral("( zb.f_Bmbm LIKE '01%' ) And ( cb.f_Zfje > 100 )"));
    EXPECT_EQ(Builder->Rows().size(), 3);
}

TEST_F(TFrmQuerySetTest, ARowNeedsAFieldAndAValue)
{
    Query();
    Run([&](QDialog &d) {
        auto *edit = Named<TFlatEdit>(&d, "editValue");
        edit->setFocus();
        Clerk::Type(edit, QStringLiteral("01"));
        ExpectMessage("请选择一个字段。");
        // Enter without a field refuses the row and moves the focus to the field box.
        Clerk::Key(edit, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget()->objectName(), QStringLiteral("cbxField"));
        Choose(d, "cbxField", "单据号"); // a new field empties the value box
        EXPECT_EQ(edit->text(), QString());
        ExpectMessage("请输入一个值。");
        // An empty value is refused and the focus goes to the value box.
        Clerk::Click(Named<TFlatButton>(&d, "btnAddLogic"));
        EXPECT_EQ(d.focusWidget()->objectName(), QStringLiteral("editValue"));
        Press(d, Qt::Key_Escape);
    });
    EXPECT_TRUE(Builder->Rows().isEmpty());
}

TEST_F(TFrmQuerySetTest, DeletingTakesTheRelationAlong)
{
    const TConditionRows five = {E("部门编码", "等于", "01"), R("并且"), E("含税金额", "大于", "100"), R("或者"),
                                 E("单据号", "等于", "3")};
    const char *const ask = "您确认删除该逻辑表达式吗？";
    const char *const askRelation = "删除该逻辑关系，将同时删除与之关联的逻辑表达式。\r\n您确认继续吗？";
    // One case per row: initial rows, row to select, expected question, key to answer with, and
    // the rows left afterwards.
    const struct {
        const char *Case;
        TConditionRows Rows;
        int Row;
        const char *Question;
        int Answer;
        const char *Left;
    } cases[] = {
        {"top expression", five, 0, ask, Qt::Key_Y, "含税金额 大于 100 / 或者 / 单据号 等于 3"},
        {"middle expression: and the relation before it", five, 2, ask, Qt::Key_Y, "部门编码 等于 01 / 或者 / 单据号 等于 3"},
        {"relation: and the expression after it", five, 1, askRelation, Qt::Key_Return,
         "部门编码 等于 01 / 或者 / 单据号 等于 3"},
        {"last expression, Esc is no No", five, 4, ask, Qt::Key_Escape, "部门编码 等于 01 / 并且 / 含税金额 大于 100"},
        {"answered No", five, 2, ask, Qt::Key_N, "部门编码 等于 01 / 并且 / 含税金额 大于 100 / 或者 / 单据号 等于 3"},
        {"the only expression", {E("单据号", "等于", "3")}, 0, ask, Qt::Key_Y, ""},
    };
    for (const auto &c : cases) {
        Query(c.Rows);
        Run([&](QDialog &d) {
            SelectRow(d, c.Row);
            // Queued inside the clerk because the question opens only when the menu entry fires; c
            // is captured by reference and lives until Run returns.
            Recorder.OnModal([&](QDialog &box) {
                EXPECT_EQ(box.windowTitle(), QStringLiteral("询问"));
                EXPECT_EQ(MessageOf(box), QString::fromUtf8(c.Question)) << c.Case;
                // Yes and No are answered with their buttons, every other key is pressed on the
                // box.
                if (c.Answer == Qt::Key_Y || c.Answer == Qt::Key_N)
                    Clerk::Click(Named<TFlatButton>(&box, c.Answer == Qt::Key_Y ? "Yes" : "No"));
                else
                    Press(box, c.Answer);
            });
            MenuEntry(d, "删除字段表达式")->trigger();
            // Esc closes the builder so that Run returns.
            Press(d, Qt::Key_Escape);
        });
        EXPECT_EQ(Text(Builder->Rows()), QString::fromUtf8(c.Left)) << c.Case;
    }

    // Nothing selected: the clerk is told to select a row.
    Query(five);
    Run([&](QDialog &d) {
        ExpectMessage("请选择一个逻辑表达式。");
        MenuEntry(d, "删除字段表达式")->trigger();
        Press(d, Qt::Key_Escape);
    });
    // Nothing was selected, so all five rows remain.
    EXPECT_EQ(Builder->Rows().size(), 5);
}

TEST_F(TFrmQuerySetTest, RowsAreChangedThroughThePopupMenu)
{
    Query({E("部门编码", "等于", "01"), R("并且"), E("含税金额", "大于", "100")});
    const int result = Run([&](QDialog &d) {
        // Row 2 is an expression, so only the field-expression change is enabled.
        SelectRow(d, 2);
        EXPECT_TRUE(MenuEntry(d, "修改字段表达式")->isEnabled());
        EXPECT_FALSE(MenuEntry(d, "修改逻辑表达式")->isEnabled());
        // Triggering loads the row into the boxes and swaps the add button for the modify buttons.
        MenuEntry(d, "修改字段表达式")->trigger();
        EXPECT_FALSE(Named<TFlatButton>(&d, "btnModifyOK")->isHidden());
        EXPECT_TRUE(Named<TFlatButton>(&d, "btnAddLogic")->isHidden());
        EXPECT_EQ(Named<TFlatComboBox>(&d, "cbxField")->currentText(), QStringLiteral("含税金额"));
        EXPECT_EQ(Named<TFlatComboBox>(&d, "cbxFactor")->currentText(), QStringLiteral("大于"));
        auto *edit = Named<TFlatEdit>(&d, "editValue");
        EXPECT_EQ(edit->text(), QStringLiteral("100"));
        edit->selectAll();
        Clerk::Type(edit, QStringLiteral("200"));
        // Confirming writes 200 into the row and swaps the buttons back.
        Clerk::Click(Named<TFlatButton>(&d, "btnModifyOK"));
        EXPECT_FALSE(Named<TFlatButton>(&d, "btnAddLogic")->isHidden());
        EXPECT_TRUE(Named<TFlatButton>(&d, "btnModifyCancel")->isHidden());

        // A change given up writes nothing.
        SelectRow(d, 0);
        MenuEntry(d, "修改字段表达式")->trigger();
        Choose(d, "cbxFactor", "不等于");
        // Cancelling leaves row 0 at 等于, which the final condition text confirms.
        Clerk::Click(Named<TFlatButton>(&d, "btnModifyCancel"));

        SelectRow(d, 1);
        EXPECT_FALSE(MenuEntry(d, "修改字段表达式")->isEnabled());
        EXPECT_TRUE(MenuEntry(d, "修改逻辑表达式")->isEnabled());
        // The submenu entry turns the 并且 at row 1 into 或者, which is written as OR.
        MenuEntry(d, "A 或者 B")->trigger();
        Clerk::Click(Named<TFlatButton>(&d, "btnOK"));
    });
    EXPECT_EQ(result, TDialogForm::mrOk);
    EXPECT_EQ(Builder->ConditionText(), QStringLiteral("( zb.f_Bmbm = '01' ) OR ( cb.f_Zfje > 200 )"));
}

TEST_F(TFrmQuerySetTest, AltF2ShowsTheConditionHelpShowsTheRulesEscCancels)
{
    // The quote in the value shows up doubled, '0''1', in the condition text below.
    Query({E("部门编码", "等于", "0'1")}, QStringLiteral("日期不在此设置"));
    const int result = Run([&](QDialog &d) {
        Recorder.OnModal([](QDialog &input) {
            EXPECT_EQ(input.windowTitle(), QStringLiteral("测试信息"));
            EXPECT_EQ(Named<QLabel>(&input, "Prompt")->text(), QStringLiteral("查询语句"));
            EXPECT_EQ(Named<TFlatEdit>(&input, "Edit")->text(), QStringLiteral("( zb.f_Bmbm = '0''1' )"));
            Press(input, Qt::Key_Return);
        });
        // Alt+F2 opens the input box whose handler was queued above.
        Press(d, Qt::Key_F2, Qt::AltModifier);
        Recorder.OnModal([](QDialog &box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("信息"));
            // The rules message starts with the help text given to Query.
            EXPECT_TRUE(MessageOf(box).startsWith(QStringLiteral("字段名称值的要求:\r\n日期不在此设置\r\n多个值：")));
            Press(box, Qt::Key_Return);
        });
        Clerk::Click(Named<TFlatButton>(&d, "btnHelp"));
        Press(d, Qt::Key_Escape);
    });
    EXPECT_EQ(result, TDialogForm::mrCancel);
}

TEST_F(TFrmQuerySetTest, FilterModeOffersAllFieldsAndWritesBareNames)
{
    Builder = TFrmQuerySet::CreateFilter(QStringLiteral("商品收款单过滤"), false, nullptr);
    Builder->SetDataSet(&Data);
    const int result = Run([&](QDialog &d) {
        EXPECT_EQ(Named<QGroupBox>(&d, "gbxGoodsInfo")->title(), QStringLiteral("商品收款单过滤"));
        EXPECT_EQ(Named<TFlatButton>(&d, "btnOK")->text(), QStringLiteral("过  滤(&O)"));
        const QStringList offered = Named<TFlatComboBox>(&d, "cbxField")->Items();
        // Filter mode offers 16 fields with none preselected, and the condition text uses field
        // names without aliases.
        EXPECT_EQ(offered.size(), 16);
        EXPECT_EQ(Named<TFlatComboBox>(&d, "cbxField")->currentIndex(), -1) << "no field preselected";
        Add(d, "部门编码", "等于", "01");
        ExpectRelation({"并且", "或者"}, 0);
        Add(d, "含税金额", "大于", "100");
        ExpectRelation({"并且", "或者"}, 0);
        // 部分不等于 is written as NOT LIKE '%3%'.
        Add(d, "单据号", "部分不等于", "3");
        Clerk::Click(Named<TFlatButton>(&d, "btnOK"));
    });
    EXPECT_EQ(result, TDialogForm::mrOk);
    EXPECT_EQ(Builder->ConditionText(),
              QStringLiteral("( f_Bmbm = '01' ) And ( f_Zfje > 100 ) And ( f_Djh NOT LIKE '%3%' )"));

    // Query mode offers the visible fields, and the tag-0 field only with a substitution.
    Query();
    Run([&](QDialog &d) {
        const QStringList offered = Named<TFlatComboBox>(&d, "cbxField")->Items();
        // Query mode offers 13 fields and leaves out 备注 and 确认标志.
        EXPECT_EQ(offered.size(), 13);
        EXPECT_FALSE(offered.contains(QStringLiteral("备注")));
        EXPECT_FALSE(offered.contains(QStringLiteral("确认标志")));
        Press(d, Qt::Key_Escape);
    });
    // No title and no rows; the group box then shows its own default title.
    Builder = TFrmQuerySet::CreateQuery(QString(), Aliases, QString(), nullptr,
                                        QStringLiteral("f_trbz=case when zb.f_trbz='0' then '否' else '是' end"));
    Builder->SetDataSet(&Data);
    Run([&](QDialog &d) {
        EXPECT_EQ(Named<QGroupBox>(&d, "gbxGoodsInfo")->title(), QStringLiteral("查询过滤条件设置："));
        EXPECT_TRUE(Named<TFlatComboBox>(&d, "cbxField")->Items().contains(QStringLiteral("确认标志")));
        Press(d, Qt::Key_Escape);
    });
}
