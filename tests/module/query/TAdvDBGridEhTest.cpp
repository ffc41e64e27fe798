/*
 * Drives a TAdvDBGridEh over the shared detail-query rows with real header clicks, key presses and
 * modal dialogs answered through TUiRecorder. It checks sorting, sort-marker reset, footer counts,
 * ini layouts, the column chooser, the filter and query-condition builders, and how each dialog
 * run ends when its form or grid goes away. The fixture builds a shown window holding a six-column
 * grid over a Recordset-kind dataset, with title buttons, multi-sort marking and auto sort
 * switched on. Each dialog handler must be queued with Recorder.OnModal before the grid call that
 * opens the dialog, because that call blocks until the dialog is answered.
 */
#include "QueryFields.h"

#include "module/common/Global.h"
#include "module/entry/TFrmBase.h"
#include "module/query/TAdvDBGridEh.h"
#include "platform/widgets/FontSubstitutes.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TListItem.h"
#include "platform/widgets/TListView.h"
#include "support/Clerk.h"
#include "support/TUiRecorder.h"
#include "support/TestPrinters.h"

#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Ini file name shared by WriteIni, ReadIni, LoadLayout and SaveLayout; the folder is passed
// separately so the file lands in a temporary directory.
const QString Ini = QStringLiteral("Halvernpos.ini");

// Keys go to the focused widget only when it sits inside the dialog; otherwise they go to the
// dialog itself, so focus left elsewhere cannot swallow Return or Escape.
void Press(QDialog &dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focused = Clerk::Focused();
    Clerk::Key(focused && dialog.isAncestorOf(focused) ? focused : &dialog, key, modifiers);
}

// Fills one builder row and adds it: field and operator are picked by their visible text, the old
// value is selected so typing replaces it, and Return adds the row.
void Add(QDialog &d, const char *field, const char *op, const char *value)
{
    // Each pair maps a combo box's object name to the text it must show.
    for (const auto &[name, text] : {std::pair{"cbxField", field}, std::pair{"cbxFactor", op}}) {
        auto *box = Named<TFlatComboBox>(&d, QString::fromUtf8(name));
        box->setCurrentIndex(box->findText(QString::fromUtf8(text)));
    }
    auto *edit = Named<TFlatEdit>(&d, "editValue");
    edit->setFocus();
    edit->selectAll();
    Clerk::Type(edit, QString::fromUtf8(value));
    Clerk::Key(edit, Qt::Key_Return);
}

// Queues the answer for the relation question raised when a row is added after an existing one, so
// it must be called before that next Add; the tests show that choice 0 yields And and choice 1
// yields OR.
void AnswerRelation(TUiRecorder &recorder, int choose)
{
    recorder.OnModal([choose](QDialog &question) {
        Named<TFlatComboBox>(&question, "ComboBox")->setCurrentIndex(choose);
        Press(question, Qt::Key_Return);
    });
}

class TAdvDBGridEhTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallFontSubstitutes();
        Window.resize(700, 300);
        auto *layout = new QVBoxLayout(&Window);
        Grid = new TAdvDBGridEh(&Window);
        Grid->setObjectName(QStringLiteral("dgdView"));
        layout->addWidget(Grid);
        Data.SetKind(TDataSetKind::Recordset);
        Grid->SetDataSet(&Data);
        for (const char *field : {"f_Bmbm", "f_Zdrq", "f_Csmc", "f_Djh", "f_Zfje", "f_trbz"}) {
            TColumnEh &column = Grid->AddColumn(QString::fromUtf8(field));
            column.SetTitleButton(true);
        }
        // Tag 1 also keeps the column out of the chooser's list and keeps it hidden whatever a
        // layout key says.
        Grid->Columns(0).SetTag(1); // always hidden
        Grid->SetMultiSortMarking(true);
        Grid->SetAutoSorted(true);
        // The window must be shown and active so that the header has real geometry and the clicks
        // in ClickTitle land on sections.
        Clerk::ShowActive(&Window);
    }

    // Clicks the middle of a field's header section. With Control the column joins the multi-sort,
    // and a second Control click on the same column turns it from ASC to DESC.
    void ClickTitle(const char *field, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const int col = Grid->FindColumn(QString::fromUtf8(field))->Index();
        QHeaderView *header = Grid->horizontalHeader();
        // sectionViewportPosition gives the section's position within the scrolled viewport, which
        // is the coordinate space that mouseClick on the viewport expects.
        const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    }

    // The last two digits of f_Djh in the dataset's current order, so sorting and filtering show
    // up as strings such as "03 01 05 02 13".
    QString Bills() const
    {
        QStringList ids;
        for (int row = 0; row < Data.RecordCount(); ++row)
            ids << Data.Value(row, Data.IndexOfField(QStringLiteral("f_Djh"))).toString().right(2);
        return ids.join(QLatin1Char(' '));
    }

    // Members are destroyed in reverse order, so Window, and the Grid it owns, go before Data, and
    // the grid never outlives its dataset.
    TDataSet Data = DetailQueryRows();
    TUiRecorder Recorder;
    QWidget Window;
    TAdvDBGridEh *Grid = nullptr;
};

} // namespace

TEST_F(TAdvDBGridEhTest, TitleClicksSortARecordsetBySortTextAndAClientDatasetByIndex)
{
    ClickTitle("f_Zdrq");
    ClickTitle("f_Djh", Qt::ControlModifier);
    ClickTitle("f_Djh", Qt::ControlModifier);
    EXPECT_EQ(Data.Sort(), QStringLiteral("f_Zdrq ASC,f_Djh DESC"));
    EXPECT_EQ(Bills(), QStringLiteral("03 01 05 02 13"));

    // The grid is pointed at another dataset and then back before Data becomes a Client kind.
    TDataSet client = DetailQueryRows();
    Grid->SetDataSet(&client);
    Grid->SetDataSet(&Data);
    // For a Client dataset, auto sort builds one index named customindex: the fields are joined
    // with ';', DescFields lists only the DESC ones, and the index is case-insensitive.
    Data.SetKind(TDataSetKind::Client);
    ClickTitle("f_Csmc");
    ClickTitle("f_Zfje", Qt::ControlModifier);
    ClickTitle("f_Zfje", Qt::ControlModifier);
    ASSERT_EQ(Data.IndexDefs().size(), 1);
    const TIndexDef index = Data.IndexDefs().first();
    EXPECT_EQ(index.Name, QStringLiteral("customindex"));
    EXPECT_EQ(index.Fields, QStringLiteral("f_Csmc;f_Zfje"));
    EXPECT_EQ(index.DescFields, QStringLiteral("f_Zfje"));
    EXPECT_EQ(index.Options, int(ixCaseInsensitive));
    EXPECT_EQ(Data.IndexName(), QStringLiteral("customindex"));
    EXPECT_EQ(Bills(), QStringLiteral("02 05 03 01 13"));

    // Without AutoSorted the markers change and the platform's event fires instead.
    int changes = 0;
    // With AutoSorted off, a click only moves the markers and raises the callback, so the row
    // order stays as the index left it.
    Grid->SetAutoSorted(false);
    Grid->SetOnSortMarkingChanged([&] { ++changes; });
    ClickTitle("f_Djh");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Bills(), QStringLiteral("02 05 03 01 13"));
}

TEST_F(TAdvDBGridEhTest, MarkersClearWhenTheDatasetOpensAndAnEmptyDatasetIsNotSorted)
{
    ClickTitle("f_Djh");
    EXPECT_EQ(Grid->SortMarkedColumns().size(), 1);
    TDataSet result = DetailQueryRows();
    // Loading new rows reopens the dataset, which clears every sort marker.
    ASSERT_TRUE(Data.LoadFrom(result));
    EXPECT_TRUE(Grid->SortMarkedColumns().isEmpty());
    EXPECT_EQ(Grid->FindColumn(QStringLiteral("f_Djh"))->SortMarker(), smNoneEh);

    Data.Close();
    Data.Open();
    // After the dataset is closed and reopened, a click still sets the up marker but writes no
    // Sort text.
    ClickTitle("f_Djh");
    EXPECT_EQ(Grid->FindColumn(QStringLiteral("f_Djh"))->SortMarker(), smUpEh);
    EXPECT_EQ(Data.Sort(), QString());
}

TEST_F(TAdvDBGridEhTest, CountFooterGoesToTheFirstVisibleColumnUnlessItShowsASum)
{
    Grid->SetFooterRowCount(1);
    Grid->SetShowSumCount(true);
    // With column 0 hidden, the first visible column is column 1, which therefore receives the
    // count "合计:5条" for the five loaded rows.
    Grid->Columns(0).SetVisible(false);
    Grid->Columns(3).SetFooterValueType(fvtStaticText);
    // A stale count text in another column is cleared on load, while unrelated static text such as
    // column 5's is kept.
    Grid->Columns(3).SetFooterValue(QStringLiteral("合计:9条"));
    Grid->Columns(5).SetFooterValueType(fvtStaticText);
    Grid->Columns(5).SetFooterValue(QStringLiteral("其他"));
    TDataSet result = DetailQueryRows();
    ASSERT_TRUE(Data.LoadFrom(result));
    EXPECT_EQ(Grid->FooterText(1), QStringLiteral("合计:5条"));
    EXPECT_EQ(Grid->FooterText(3), QString()) << "an old count elsewhere is cleared";
    EXPECT_EQ(Grid->FooterText(5), QStringLiteral("其他"));

    // Once column 1 shows a sum, the count must not replace it; column 3's old count text is
    // cleared again.
    Grid->SetSumListActive(true);
    Grid->Columns(1).SetFooterValueType(fvtSum);
    Grid->Columns(3).SetFooterValueType(fvtStaticText);
    Grid->Columns(3).SetFooterValue(QStringLiteral("合计:5条"));
    ASSERT_TRUE(Data.LoadFrom(result));
    EXPECT_EQ(Grid->Columns(1).FooterValueType(), fvtSum) << "a sum is not overwritten";
    EXPECT_FALSE(Grid->FooterText(1).contains(QStringLiteral("合计")));
    EXPECT_EQ(Grid->FooterText(3), QString());
}

TEST_F(TAdvDBGridEhTest, LayoutKeysSetVisibilityAndWidth)
{
    QTemporaryDir folder;
    const QString dir = folder.path() + QLatin1Char('/');
    const QString section = QStringLiteral("gatheringBill0");
    // Each key holds "visible,width". A non-numeric width, as in "x,abc", leaves the designed
    // width of 64; a zero width keeps the current one, 120 for f_Csmc; and any value other than 1
    // hides the column.
    WriteIni(Ini, section, QStringLiteral("f_Bmbm"), dir, QStringLiteral("1,80"));  // tag 1: hidden anyway
    WriteIni(Ini, section, QStringLiteral("f_Csmc"), dir, QStringLiteral("0,0"));   // hidden, width kept
    WriteIni(Ini, section, QStringLiteral("f_Zfje"), dir, QStringLiteral("1,85"));
    WriteIni(Ini, section, QStringLiteral("f_trbz"), dir, QStringLiteral("x,abc")); // hidden, width kept
    Grid->Columns(2).SetWidth(120);
    // The folder is given without its trailing separator while WriteIni got one, so LoadLayout
    // must join the path itself.
    Grid->LoadLayout(Ini, section, folder.path()); // the folder without its separator
    const auto layout = [&](const char *field) {
        const TColumnEh *c = Grid->FindColumn(QString::fromUtf8(field));
        return QStringLiteral("%1,%2").arg(c->Visible() ? 1 : 0).arg(c->Width());
    };
    EXPECT_EQ(layout("f_Bmbm"), QStringLiteral("0,80")) << "tag 1 stays hidden; the width is taken";
    EXPECT_EQ(layout("f_Zdrq"), QStringLiteral("1,64"));
    EXPECT_EQ(layout("f_Csmc"), QStringLiteral("0,120"));
    EXPECT_EQ(layout("f_Djh"), QStringLiteral("1,64")) << "a missing key leaves the column as designed";
    EXPECT_EQ(layout("f_Zfje"), QStringLiteral("1,85"));
    EXPECT_EQ(layout("f_trbz"), QStringLiteral("0,64"));

    // SaveLayout writes the same "visible,width" format, so the values loaded above round-trip
    // into another section.
    Grid->SaveLayout(Ini, QStringLiteral("gatheringBill3"), dir);
    QString saved;
    ReadIni(Ini, QStringLiteral("gatheringBill3"), QStringLiteral("f_Csmc"), saved, dir, QString());
    EXPECT_EQ(saved, QStringLiteral("0,120"));
    ReadIni(Ini, QStringLiteral("gatheringBill3"), QStringLiteral("f_Zfje"), saved, dir, QString());
    EXPECT_EQ(saved, QStringLiteral("1,85"));
}

TEST_F(TAdvDBGridEhTest, ChooserOffersTagZeroColumnsAndKeepsMoreThanTheFrozenOnes)
{
    const auto shown = [&] {
        QStringList fields;
        for (int col = 0; col < Grid->ColumnCount(); ++col)
            if (Grid->Columns(col).Visible())
                fields << Grid->Columns(col).FieldName();
        return fields.join(QLatin1Char(' '));
    };
    // Column 0 carries tag 1, so it is left out of the five captions the chooser offers.
    Grid->Columns(0).SetVisible(false); // tag 1

    // Cancel after all and after none leaves every column as it was.
    Recorder.OnModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("选择项目"));
        auto *list = Named<TListView>(&d, "ltvChoose");
        QStringList offered;
        for (int i = 0; i < list->ItemCount(); ++i)
            offered << list->Item(i)->Caption();
        EXPECT_EQ(offered, QStringList({"制单日期", "客户名称", "单据号", "含税金额", "确认标志"}));
        Clerk::Click(Named<TFlatButton>(&d, "btnno"));
        Clerk::Click(Named<TFlatButton>(&d, "btnAll"));
        Clerk::Click(Named<TFlatButton>(&d, "btncancel"));
    });
    Grid->ChooseColumns();
    EXPECT_EQ(shown(), QStringLiteral("f_Zdrq f_Csmc f_Djh f_Zfje f_trbz"));

    // None marked is refused; one marked is taken.
    Recorder.OnModal([&](QDialog &d) {
        Clerk::Click(Named<TFlatButton>(&d, "btnno"));
        Clerk::Click(Named<TFlatButton>(&d, "btnok"));
        EXPECT_TRUE(d.isVisible());
        // TakeBoxTexts consumes the recorded texts, so the later size check counts only the boxes
        // raised after this point.
        EXPECT_EQ(Recorder.Boxes().last().Icon(), unsigned(Win::MB_ICONWARNING));
        EXPECT_EQ(Recorder.TakeBoxTexts(), QStringList({"警告: 所选列数必须大于固定列数!"}));
        auto *list = Named<TListView>(&d, "ltvChoose");
        // Item 3 is the f_Zfje caption; it becomes the only visible column because the chooser
        // does not touch the tag-1 column.
        list->Item(3)->SetChecked(true);
        Clerk::Click(Named<TFlatButton>(&d, "btnok"));
    });
    Grid->ChooseColumns();
    EXPECT_EQ(shown(), QStringLiteral("f_Zfje")) << "the tag-1 column is not the chooser's";

    // With two frozen columns, two marked are not enough.
    Grid->SetFrozenCols(2);
    // The dialog opens with f_Zfje still checked. Checking item 0 makes two marked, which is
    // refused because the count must exceed the two frozen columns; checking item 1 makes three,
    // which is accepted.
    Recorder.OnModal([&](QDialog &d) {
        auto *list = Named<TListView>(&d, "ltvChoose");
        list->Item(0)->SetChecked(true);
        Clerk::Click(Named<TFlatButton>(&d, "btnok"));
        EXPECT_EQ(Recorder.TakeBoxTexts().size(), 1);
        list->Item(1)->SetChecked(true);
        Clerk::Click(Named<TFlatButton>(&d, "btnok"));
    });
    Grid->ChooseColumns();
    EXPECT_EQ(shown(), QStringLiteral("f_Zdrq f_Csmc f_Zfje"));
}

TEST_F(TAdvDBGridEhTest, FiltersKeepTheirRowsAndABadFilterChangesNothing)
{
    Recorder.OnModal([&](QDialog &d) {
        // 左等于 becomes LIKE '01%', so department 0101 also matches. The three expressions and two
        // joints make up the five FilterRows.
        Add(d, "部门编码", "左等于", "01");
        AnswerRelation(Recorder, 0);
        Add(d, "客户名称", "部分不等于", "华联");
        AnswerRelation(Recorder, 0);
        Add(d, "客户名称", "部分不等于", "Brien");
        Clerk::Click(Named<TFlatButton>(&d, "btnOK"));
    });
    ASSERT_TRUE(Grid->ApplyFilter(QStringLiteral("商品收款单过滤"), QString(), false));
    EXPECT_EQ(Data.Filter(), QStringLiteral("( f_Bmbm LIKE '01%' ) And ( f_Csmc NOT LIKE '%华联%' ) And ( f_Csmc NOT LIKE '%Brien%' )"));
    EXPECT_EQ(Bills(), QStringLiteral("13"));
    // The view's row count follows the dataset's filter.
    EXPECT_EQ(Grid->model()->rowCount(), 1);
    EXPECT_EQ(Grid->FilterRows().size(), 5);

    // Opened again with those rows; a value that is no number for a number field is refused.
    Recorder.OnModal([&](QDialog &d) {
        // The builder reopens with the stored rows. Clearing them and adding a text value for a
        // number field makes the filter fail.
        EXPECT_EQ(Named<TListView>(&d, "lvwLogic")->ItemCount(), 5);
        Named<TFlatButton>(&d, "btnClearLogic")->click();
        Add(d, "含税金额", "大于", "abc");
        Clerk::Click(Named<TFlatButton>(&d, "btnOK"));
    });
    EXPECT_FALSE(Grid->ApplyFilter(QStringLiteral("商品收款单过滤"), QString(), false));
    // Position 12 is where the quoted value starts in "( f_Zfje > 'abc' )", after the eleven
    // characters "( f_Zfje > ".
    EXPECT_EQ(Recorder.BoxTexts(),
              QStringList({"错误: 过滤条件第 12 个字符处的“abc”不是数值，字段 f_Zfje 只能与数值比较。"}));
    // A failed apply leaves both the previous filter and its stored rows in place.
    EXPECT_EQ(Bills(), QStringLiteral("13"));
    EXPECT_EQ(Grid->FilterRows().size(), 5);

    // Escape ends the run as a cancel: the call returns false and the stored rows stay.
    Recorder.OnModal([](QDialog &d) { Press(d, Qt::Key_Escape); });
    EXPECT_FALSE(Grid->ApplyFilter(QStringLiteral("商品收款单过滤"), QString(), false));
    EXPECT_EQ(Grid->FilterRows().size(), 5);
}

TEST_F(TAdvDBGridEhTest, QueryConditionsKeepTheirRowsAndReadAsText)
{
    // The condition is overwritten by the builder's result, qualified with the given aliases.
    QString condition = QStringLiteral("left over");
    Recorder.OnModal([](QDialog &d) {
        Add(d, "部门编码", "等于", "01");
        Clerk::Click(Named<TFlatButton>(&d, "btnOK"));
    });
    ASSERT_TRUE(Grid->EditQueryCondition(condition, QStringLiteral("收款单查询条件设置："),
                                         QStringLiteral("zb,cb,zffsda,bmda,csda"), QString(), QString()));
    EXPECT_EQ(condition, QStringLiteral("( zb.f_Bmbm = '01' )"));
    // The passed prefix line comes first and is joined to the rows with 并且, each line indented and
    // ended by CRLF.
    EXPECT_EQ(Grid->ConditionText(QStringLiteral("入账日期:2003-11-20至2004-01-05")),
              QStringLiteral("查询条件:\r\n    入账日期:2003-11-20至2004-01-05并且\r\n    部门编码:等于01\r\n"));

    Recorder.OnModal([](QDialog &d) {
        EXPECT_EQ(Named<TListView>(&d, "lvwLogic")->ItemCount(), 1) << "opened with the last rows";
        Press(d, Qt::Key_Escape);
    });
    // A cancelled edit returns false and empties the condition, but the stored query rows are
    // kept.
    EXPECT_FALSE(Grid->EditQueryCondition(condition, QString(), QStringLiteral("zb,cb"), QString(), QString()));
    EXPECT_EQ(condition, QString());
    EXPECT_EQ(Grid->QueryRows().size(), 1);

    Recorder.OnModal([&](QDialog &d) {
        Add(d, "部门编码", "等于", "01");
        AnswerRelation(Recorder, 1);
        Add(d, "含税金额", "大于", "100");
        Clerk::Click(Named<TFlatButton>(&d, "btnOK"));
    });
    ASSERT_TRUE(Grid->ApplyFilter(QString(), QString(), true));
    // With no prefix, the text lists the query rows and then the filter rows, the latter joined by
    // 或者 as answered above.
    EXPECT_EQ(Grid->ConditionText(QString()), QStringLiteral("查询条件:\r\n    部门编码:等于01\r\n过滤条件:\r\n"
                                                             "    部门编码:等于01或者\r\n    含税金额:大于100"));
}

TEST_F(TAdvDBGridEhTest, AFormClosingWhileADialogIsUpEndsItAsCancel)
{
    TFrmBase form(nullptr);
    auto *grid = new TAdvDBGridEh(&form);
    grid->SetDataSet(&Data);
    grid->AddFieldColumns();
    Clerk::ShowActive(&form);
    QString condition;
    Recorder.OnModal([&](QDialog &d) {
        Add(d, "部门编码", "等于", "01");
        // Closing the owning form while the builder is up ends the run as Cancel, so no rows are
        // stored.
        form.close();
    });
    EXPECT_FALSE(grid->EditQueryCondition(condition, QString(), QStringLiteral("zb,cb"), QString(), QString()));
    EXPECT_TRUE(grid->QueryRows().isEmpty());

    Clerk::ShowActive(&form);
    Recorder.OnModal([&](QDialog &d) {
        Add(d, "部门编码", "等于", "01");
        form.close();
    });
    EXPECT_FALSE(grid->ApplyFilter(QString(), QString(), false));
    // The same close during a filter run leaves the dataset unfiltered.
    EXPECT_FALSE(Data.Filtered());

    Clerk::ShowActive(&form);
    Recorder.OnModal([&](QDialog &d) {
        // btnno would uncheck every column, but the close cancels the run, so column 0 stays
        // visible.
        Clerk::Click(Named<TFlatButton>(&d, "btnno"));
        form.close();
    });
    grid->ChooseColumns();
    EXPECT_TRUE(grid->Columns(0).Visible());
    EXPECT_TRUE(grid->findChildren<QDialog *>().isEmpty()) << "the dialogs went with their runs";

    // A grid freed while its builder is up takes the builder along; the run ends as Cancel.
    QPointer<TAdvDBGridEh> doomed = new TAdvDBGridEh(&form);
    doomed->SetDataSet(&Data);
    Clerk::ShowActive(&form);
    Recorder.OnModal([&](QDialog &) { delete doomed.data(); });
    EXPECT_FALSE(doomed->ApplyFilter(QString(), QString(), false));
    EXPECT_TRUE(doomed.isNull());
}
