/*
 * Tests for the data-aware grid bound to an in-memory dataset: the rows and columns it shows, how
 * its cursor and the dataset's cursor move together, keyboard moves, title-click sort markers,
 * footer values, frozen columns, per-cell colours, and what happens when either side is destroyed
 * first. Each test starts from the fixture, which builds a twelve-record payments dataset, binds a
 * grid to it inside a shown and active window, and gives the grid focus. Tests that bind a larger
 * local dataset bind the grid back to the fixture's dataset before returning. Expected cell text
 * is read through the grid's model, with hidden columns skipped.
 */
#include "platform/data/TDataSet.h"
#include "platform/widgets/FontSubstitutes.h"
#include "platform/widgets/TDBGridEh.h"
#include "support/Clerk.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Builds a dataset of rows payment records in five fields: the fourth is hidden, and the fifth is
// a float shown with two decimals.
TDataSet Payments(int rows)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("f_Bmbm"), TFieldType::String, 12).DisplayLabel = QStringLiteral("部门编码");
    ds.AddField(QStringLiteral("f_Djh"), TFieldType::String, 10).DisplayLabel = QStringLiteral("单据号");
    ds.AddField(QStringLiteral("f_Zdrq"), TFieldType::String, 10).DisplayLabel = QStringLiteral("制单日期");
    ds.AddField(QStringLiteral("f_Bz"), TFieldType::String, 255).Visible = false;
    TFieldDef &amount = ds.AddField(QStringLiteral("f_Zfje"), TFieldType::Float);
    amount.DisplayLabel = QStringLiteral("含税金额");
    amount.DisplayFormat = QStringLiteral("####0.00");
    ds.Reserve(rows);
    for (int i = 0; i < rows; ++i) {
        // Record i+1 gets department "0" followed by i%3+1, a bill number of i+1 padded with zeros
        // to ten digits, a date ending in 20 + i%5 and an amount of 10.25 × (i+1); for i = 10 that
        // gives 02, 0000000011, 20031120 and 112.75.
        const QVariant values[] = {QStringLiteral("0%1").arg(i % 3 + 1), QStringLiteral("%1").arg(i + 1, 10, 10, QChar(u'0')),
                                   QStringLiteral("200311%1").arg(20 + i % 5), QString(), 10.25 * (i + 1)};
        ds.AppendRecord(values, 5);
    }
    ds.EndLoad();
    return ds;
}

class TDBGridEhTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The window is shown and activated before the grid takes focus, so the mouse and key
        // events the tests send reach it.
        InstallFontSubstitutes();
        Window.resize(420, 300);
        auto *layout = new QVBoxLayout(&Window);
        Grid = new TDBGridEh(&Window);
        Grid->setObjectName(QStringLiteral("dgdView"));
        layout->addWidget(Grid);
        Grid->SetDataSet(&Data);
        // One column per field, so column indexes equal field indexes and column 3 is the hidden
        // f_Bz.
        Grid->AddFieldColumns();
        Clerk::ShowActive(&Window);
        Grid->setFocus();
    }

    // Text of one model row, with hidden columns left out and the remaining cells joined with '|';
    // record 1 gives "01|0000000001|20031120|10.25".
    QString Row(int row) const
    {
        QStringList cells;
        for (int col = 0; col < Grid->ColumnCount(); ++col)
            if (!Grid->isColumnHidden(col))
                cells << Grid->model()->index(row, col).data().toString();
        return cells.join(QLatin1Char('|'));
    }

    void ClickTitle(int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QHeaderView *header = Grid->horizontalHeader();
        // The point is the middle of the title section in header viewport coordinates;
        // sectionViewportPosition already accounts for horizontal scrolling.
        const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    }

    QString Markers() const
    {
        QStringList marks;
        // Markers in the order the grid returns them, each written as the field name plus "+" for
        // ascending and "-" for any other marker.
        for (TColumnEh *column : Grid->SortMarkedColumns())
            marks << column->FieldName() + (column->SortMarker() == smUpEh ? "+" : "-");
        return marks.join(QLatin1Char(' '));
    }

    // Members are destroyed in reverse order, so the window and its child grid go before Data.
    TDataSet Data = Payments(12);
    QWidget Window;
    TDBGridEh *Grid = nullptr;
};

} // namespace

TEST_F(TDBGridEhTest, ShowsTheRowsTheDatasetShowsAndFollowsItsCursor)
{
    EXPECT_EQ(Grid->model()->rowCount(), 12);
    EXPECT_TRUE(Grid->isColumnHidden(3)) << "the hidden field's column";
    EXPECT_EQ(Grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("含税金额"));
    EXPECT_EQ(Row(0), QStringLiteral("01|0000000001|20031120|10.25"));
    EXPECT_EQ(Grid->Columns(4).Alignment(), Qt::AlignRight);

    // Department 02 means i % 3 == 1, which keeps records 2, 5, 8 and 11; sorting the bill number
    // descending shows them as 11, 8, 5, 2, so row 0 is record 11.
    Data.SetFilter(QStringLiteral("f_Bmbm = '02'"));
    Data.SetFiltered(true);
    Data.SetSort(QStringLiteral("f_Djh DESC"));
    EXPECT_EQ(Grid->model()->rowCount(), 4);
    EXPECT_EQ(Row(0), QStringLiteral("02|0000000011|20031120|112.75"));

    // The clerk's click moves the dataset's cursor; the dataset's moves move the grid's.
    const QModelIndex third = Grid->model()->index(2, 1);
    // Row 2 of that view is record 5, the third record shown, hence RecNo 3.
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Qt::NoModifier, Grid->visualRect(third).center());
    EXPECT_EQ(Data.RecNo(), 3);
    EXPECT_EQ(Data.FieldByName(QStringLiteral("f_Djh")).AsString(), QStringLiteral("0000000005"));
    // Last moves the grid to row 3 and keeps the column that was clicked.
    Data.Last();
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_EQ(Grid->Col(), 1);

    // A value written shows at once; nothing is cached.
    Data.SetValue(3, 4, 1.5);
    EXPECT_EQ(Row(3), QStringLiteral("02|0000000002|20031121|1.50"));
}

TEST_F(TDBGridEhTest, KeysMoveTheCursorAsInATable)
{
    // With 5000 records, PageDown moves several rows and Ctrl+End must scroll far.
    TDataSet big = Payments(5000);
    Grid->SetDataSet(&big);
    // The arguments are column then row, the same order the at() text "col,row" uses.
    Grid->SetCurrentCell(0, 0);
    const auto at = [&] { return QStringLiteral("%1,%2").arg(Grid->Col()).arg(Grid->Row()); };
    Clerk::Key(Grid, Qt::Key_Down);
    Clerk::Key(Grid, Qt::Key_Right);
    EXPECT_EQ(at(), QStringLiteral("1,1"));
    // End stops at column 4, which lies past the hidden column 3.
    Clerk::Key(Grid, Qt::Key_End);
    EXPECT_EQ(at(), QStringLiteral("4,1")) << "End: the last shown column";
    Clerk::Key(Grid, Qt::Key_Home);
    EXPECT_EQ(at(), QStringLiteral("0,1"));
    Clerk::Key(Grid, Qt::Key_PageDown);
    EXPECT_GT(Grid->Row(), 5);
    // Grid rows count from 0 and RecNo counts from 1, so row 4999 is record 5000.
    Clerk::Key(Grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Grid->Row(), 4999);
    EXPECT_EQ(big.RecNo(), 5000);
    EXPECT_EQ(big.FieldByName(QStringLiteral("f_Djh")).AsString(), QStringLiteral("0000005000"));
    // The last row is in sight, above the footer.
    Grid->SetFooterRowCount(1);
    Clerk::Key(Grid, Qt::Key_Up);
    Clerk::Key(Grid, Qt::Key_Down);
    const QRect last = Grid->visualRect(Grid->model()->index(4999, 0));
    EXPECT_LE(last.bottom(), Grid->viewport()->height() - 22);
    Clerk::Key(Grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(at(), QStringLiteral("0,0"));
    EXPECT_EQ(big.RecNo(), 1);
    // PageUp at the first row leaves the cursor where it is.
    Clerk::Key(Grid, Qt::Key_PageUp);
    EXPECT_EQ(at(), QStringLiteral("0,0"));
    // The grid is rebound to the fixture's dataset before big goes out of scope.
    Grid->SetDataSet(&Data);
}

TEST_F(TDBGridEhTest, TitleClicksToggleMarkersInTheOrderOfMarking)
{
    int changes = 0;
    // The three clicks on title 2 and the Ctrl+click on title 4 each change the marking, and the
    // click on title 1 does not, giving 4.
    Grid->SetOnSortMarkingChanged([&] { ++changes; });
    // Every title except column 1's becomes a button.
    for (int col = 0; col < Grid->ColumnCount(); ++col)
        Grid->Columns(col).SetTitleButton(col != 1);

    ClickTitle(2);
    EXPECT_EQ(Markers(), QStringLiteral("f_Zdrq+"));
    ClickTitle(2);
    EXPECT_EQ(Markers(), QStringLiteral("f_Zdrq-"));
    ClickTitle(2);
    EXPECT_EQ(Markers(), QStringLiteral("f_Zdrq+"));
    ClickTitle(1);
    EXPECT_EQ(Markers(), QStringLiteral("f_Zdrq+")) << "a title without button is no button";
    // Without multi-sort marking, a Ctrl+click replaces column 2's marker with one on column 4.
    ClickTitle(4, Qt::ControlModifier);
    EXPECT_EQ(Markers(), QStringLiteral("f_Zfje+")) << "without multi-sort marking Ctrl adds nothing";
    EXPECT_EQ(changes, 4);

    Grid->SetMultiSortMarking(true);
    // With multi-sort marking, a Ctrl+click adds an unmarked column at the end, and a Ctrl+click
    // on a marked column flips its direction in place: f_Zdrq goes from + to - and stays second.
    ClickTitle(2, Qt::ControlModifier);
    ClickTitle(0, Qt::ControlModifier);
    ClickTitle(2, Qt::ControlModifier);
    EXPECT_EQ(Markers(), QStringLiteral("f_Zfje+ f_Zdrq- f_Bmbm+"));
    // A plain click drops every other marker and flips the clicked column's marker, so f_Bmbm goes
    // from + to -.
    ClickTitle(0);
    EXPECT_EQ(Markers(), QStringLiteral("f_Bmbm-"));
    EXPECT_EQ(Grid->Columns(2).SortMarker(), smNoneEh);
    EXPECT_EQ(Data.Sort(), QString()) << "the platform grid only marks";
}

TEST_F(TDBGridEhTest, FooterShowsStaticTextSumsAndCountsOfTheRowsShown)
{
    // Column 0 shows fixed text, column 4 the sum of the amounts, and column 2 a count of the
    // rows.
    Grid->SetFooterRowCount(1);
    Grid->Columns(0).SetFooterValueType(fvtStaticText);
    Grid->Columns(0).SetFooterValue(QStringLiteral("合计:"));
    Grid->Columns(4).SetFooterValueType(fvtSum);
    Grid->Columns(2).SetFooterValueType(fvtCount);
    EXPECT_EQ(Grid->FooterText(4), QString()) << "sums only while the sum list is active";
    Grid->SetSumListActive(true);
    // 10.25 * (1 + ... + 12), in the field's format.
    EXPECT_EQ(Grid->FooterText(4), QStringLiteral("799.50"));
    EXPECT_EQ(Grid->FooterText(0), QStringLiteral("合计:"));
    EXPECT_EQ(Grid->FooterText(2), QStringLiteral("12"));

    // The filter keeps records 10, 11 and 12 (102.50, 112.75 and 123.00), which sum to 338.25 over
    // a count of 3.
    Data.SetFilter(QStringLiteral("f_Zfje > 100"));
    Data.SetFiltered(true);
    EXPECT_EQ(Grid->FooterText(4), QStringLiteral("338.25"));
    EXPECT_EQ(Grid->FooterText(2), QStringLiteral("3"));
    // Row 0 is record 10; zeroing it takes 102.50 off the sum and leaves 112.75 + 123.00 = 235.75.
    Data.SetValue(0, 4, 0.0);
    EXPECT_EQ(Grid->FooterText(4), QStringLiteral("235.75"));
    // A column display format takes over from the field's format for both the footer and the
    // cells: 235.75 shows as 235.8 and 112.75 as 112.8.
    Grid->Columns(4).SetDisplayFormat(QStringLiteral("0.0"));
    EXPECT_EQ(Grid->FooterText(4), QStringLiteral("235.8"));
    EXPECT_EQ(Row(1), QStringLiteral("02|0000000011|20031120|112.8"));
}

TEST_F(TDBGridEhTest, FrozenColumnsStayWhileTheOthersScroll)
{
    TDataSet more = Payments(60);
    Grid->SetDataSet(&more);
    for (int col = 0; col < Grid->ColumnCount(); ++col)
        Grid->Columns(col).SetWidth(140);
    // With one frozen column, the grid shows that column in a child table view named
    // FrozenColumns, as wide as the column.
    Grid->SetFrozenCols(1);
    auto *frozen = Grid->findChild<QTableView *>(QStringLiteral("FrozenColumns"));
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->width(), 140);

    // The cursor starts at column 0, row 2; End moves to column 4 and scrolls right, while the
    // frozen view stays at the viewport's left edge.
    Grid->SetCurrentCell(0, 2);
    Clerk::Key(Grid, Qt::Key_End);
    EXPECT_GT(Grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(frozen->geometry().left(), Grid->viewport()->geometry().left());
    // Back to column 1: it comes out from under the frozen column, not behind it.
    Clerk::Key(Grid, Qt::Key_Left);
    Clerk::Key(Grid, Qt::Key_Left);
    EXPECT_EQ(Grid->Col(), 1);
    EXPECT_GE(Grid->visualRect(Grid->model()->index(2, 1)).left(), 140);
    // The frozen view scrolls up and down with the cells.
    Grid->verticalScrollBar()->setValue(30);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 30);
    // Setting zero frozen columns hides the frozen view.
    Grid->SetFrozenCols(0);
    EXPECT_FALSE(frozen->isVisible());
    Grid->SetDataSet(&Data);
}

TEST_F(TDBGridEhTest, CellParamsColourEachCellByRecordNumber)
{
    Grid->SetOnGetCellParams([](TDBGridEh::TCellParams &params) {
        // Odd and even record numbers get different backgrounds.
        params.Background = params.RecNo % 2 ? 0xFFC4C4 : 0xFFDDDD;
    });
    // The repaint and the event loop run before the grab, so the grab shows the callback's
    // colours.
    Grid->viewport()->update();
    QApplication::processEvents();
    const QImage shot = Grid->viewport()->grab().toImage();
    const auto pixel = [&](int row) {
        const QRect cell = Grid->visualRect(Grid->model()->index(row, 2));
        // The pixel sampled sits two pixels inside the top-left corner of the row's column 2 cell.
        return shot.pixelColor(cell.left() + 2, cell.top() + 2);
    };
    // The fixture's rows are neither filtered nor sorted, so row 2 is record 3 and row 3 is record
    // 4.
    EXPECT_EQ(pixel(2), ColorToQColor(0xFFC4C4)); // record 3
    EXPECT_EQ(pixel(3), ColorToQColor(0xFFDDDD)); // record 4
}

TEST_F(TDBGridEhTest, EitherSideMayGoFirst)
{
    {
        // The dataset is destroyed while the grid still shows it; the grid must then drop it and
        // show no rows.
        TDataSet shortLived = Payments(3);
        Grid->SetDataSet(&shortLived);
        EXPECT_EQ(Grid->model()->rowCount(), 3);
    }
    EXPECT_EQ(Grid->DataSet(), nullptr);
    EXPECT_EQ(Grid->model()->rowCount(), 0);

    // The other order: a second grid bound to Data is deleted, and filtering Data afterwards must
    // not reach it; the fixture's grid stays bound to Data throughout.
    auto *grid = new TDBGridEh(&Window);
    grid->SetDataSet(&Data);
    delete grid;
    Data.SetFilter(QStringLiteral("f_Bmbm = '01'"));
    Data.SetFiltered(true); // nobody listening any more: no crash
    // Department 01 means i % 3 == 0, which keeps records 1, 4, 7 and 10.
    EXPECT_EQ(Data.RecordCount(), 4);
}

TEST_F(TDBGridEhTest, ManyRowsOpenAndScrollToTheEnd)
{
    // Rows under the sanitizers take long to make; the benchmarks open a million.
    TDataSet many = Payments(200000);
    Grid->SetDataSet(&many);
    EXPECT_EQ(Grid->model()->rowCount(), 200000);
    Grid->SetCurrentCell(1, 0);
    // Ctrl+End from column 1 reaches the last record, whose bill number is 200000 padded to ten
    // digits.
    Clerk::Key(Grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Grid->CellText(1, Grid->Row()), QStringLiteral("0000200000"));
    EXPECT_EQ(many.RecNo(), 200000);
    Grid->SetDataSet(&Data);
}
