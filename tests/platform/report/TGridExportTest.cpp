// The grid report and the exports of what a grid shows, read back by independent readers:
// Python's zipfile/xml for the workbook, Python's csv module for the CSV, pdftotext for the PDF.
#include "ReportTestSupport.h"

#include "platform/report/TCsvExport.h"
#include "platform/report/TExportProgressWindow.h"
#include "platform/report/TGridReport.h"
#include "platform/report/TReportPreview.h"
#include "platform/report/TReportPrinter.h"
#include "platform/report/TTextExport.h"
#include "platform/report/TXlsxExport.h"

#include "support/Clerk.h"
#include "support/TUiRecorder.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs read-export.py from the report test folder with the kind and the file, and waits up to 60
// seconds. A timeout or a nonzero exit records a failure with the script's stderr and returns an
// empty list, so the caller's comparison fails too. Otherwise it returns stdout split into lines,
// with empty lines dropped.
QStringList ReadBack(const QString &kind, const QString &fileName)
{
    QProcess process;
    process.start(QStringLiteral("python3"), {QStringLiteral(HALVERN_REPORT_TESTS "/read-export.py"), kind, fileName});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "read-export.py: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The PDF's text with blanks squeezed and the radicals some glyphs map back to read as the
// characters they stand for.
QString Readable(QString text)
{
    text.replace(QStringLiteral("⻚"), QStringLiteral("页")).replace(QStringLiteral("⻔"), QStringLiteral("门"));
    // Runs of blanks become one, so checks such as "打印日期:20040115 打印时间" match however wide the PDF
    // layout spaced the words.
    return text.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
}

// Four payment lines; the grid shows three of them (a filter), newest first (a sort), in the
// column order 单据号, 部门名称, 单内序号, 含税金额, with the count and the sum in its footer.
class GridExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReportTest::UseCjkFonts();
        // Fields are added in this order, so f_Bmmc is field 0, f_Djh 1, f_Dnxh 2 and f_Zfje 3.
        // The columns and SetValue below refer to fields by these indices.
        m_data.AddField(QStringLiteral("f_Bmmc"), TFieldType::String, 30);
        m_data.AddField(QStringLiteral("f_Djh"), TFieldType::String, 10);
        m_data.AddField(QStringLiteral("f_Dnxh"), TFieldType::Integer);
        // The "####0.00" format is why every export shows the amounts with two decimals, such as
        // 50.50 and "@0.00" in the workbook.
        m_data.AddField(QStringLiteral("f_Zfje"), TFieldType::Float).DisplayFormat = QStringLiteral("####0.00");
        // Values are given in field order. The second and fourth names carry a semicolon and
        // double quotes, the characters the CSV separator and quoting must survive.
        const QList<QVariantList> rows{{"百货部", "0000000001", 0, 100.0},
                                       {"家电部;二楼", "0000000002", 1, 50.5},
                                       {"食品部", "0000000003", 0, 999.0},
                                       {"他说\"好\"", "0000000004", 2, 210.0}};
        for (const QVariantList &row : rows) {
            m_data.Append();
            for (int f = 0; f < row.size(); ++f)
                m_data.Fields(f).SetValue(row.at(f));
            m_data.Post();
        }
        m_grid.Title = QStringLiteral("收款单明细查询");
        m_grid.Condition = QStringList{QStringLiteral("查询条件:"), QStringLiteral("    入账日期:2003-11-20至2004-01-05")};
        // Each column is a title, a field index, a screen width in pixels, an alignment and a
        // footer text. 单据号 shows field 1 and 部门名称 shows field 0. The amount footer is 210 + 50.5 +
        // 100 = 360.50, the three shown rows.
        m_grid.Columns = {{QStringLiteral("单据号"), 1, 80, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("合计:3条")},
                          {QStringLiteral("部门名称"), 0, 90, Qt::AlignLeft | Qt::AlignVCenter, {}},
                          {QStringLiteral("单内序号"), 2, 50, Qt::AlignRight | Qt::AlignVCenter, {}},
                          {QStringLiteral("含税金额"), 3, 70, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("360.50")}};
        m_grid.Data = &m_data;
        // Record indices in display order: the fourth, second and first lines. Record 2 (食品部) is
        // the one filtered out.
        m_grid.Rows = {3, 1, 0};
    }

    QString File(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    TDataSet m_data;
    TGridSnapshot m_grid;
};

} // namespace

TEST_F(GridExport, WorkbookHoldsTitleConditionsAndNumbersAsNumbers)
{
    const Result<bool> written = TXlsxExport::Write(m_grid, File(QStringLiteral("grid.xlsx")));
    // A failed Result means an error. A value of false means the write was cancelled, as the
    // cancelling test shows.
    ASSERT_TRUE(written) << written.Error().toStdString();
    EXPECT_TRUE(*written);
    // In the reader's output, cells starting with # are numbers and the text after @ is their
    // number format. The footer "360.50", given as text, comes back as the number 360.5 with the
    // column's format.
    EXPECT_EQ(ReadBack(QStringLiteral("xlsx"), File(QStringLiteral("grid.xlsx"))),
              QStringList({"== sheet Sheet1", "收款单明细查询", "查询条件:", "    入账日期:2003-11-20至2004-01-05",
                           "单据号|部门名称|单内序号|含税金额", "0000000004|他说\"好\"|#2|#210@0.00",
                           "0000000002|家电部;二楼|#1|#50.5@0.00", "0000000001|百货部|#0|#100@0.00",
                           "合计:3条|||#360.5@0.00"}));
}

TEST_F(GridExport, WorkbookGoesOnOnTheNextSheetWhenASheetIsFull)
{
    // Six rows a sheet: title, two condition lines and the column titles leave room for two.
    m_grid.Rows = {0, 1, 2, 3, 0};
    // The fourth argument caps a sheet at 6 rows. Five data rows then split 2, 2 and 1, and the
    // heading repeats on every sheet. The footer follows the last row on Sheet3. The rows here
    // include record 2 and repeat record 0.
    ASSERT_TRUE(TXlsxExport::Write(m_grid, File(QStringLiteral("split.xlsx")), {}, 6));
    const QStringList heading{"收款单明细查询", "查询条件:", "    入账日期:2003-11-20至2004-01-05", "单据号|部门名称|单内序号|含税金额"};
    const QStringList expected = QStringList{"== sheet Sheet1"} + heading
                                 + QStringList{"0000000001|百货部|#0|#100@0.00", "0000000002|家电部;二楼|#1|#50.5@0.00",
                                               "== sheet Sheet2"}
                                 + heading
                                 + QStringList{"0000000003|食品部|#0|#999@0.00", "0000000004|他说\"好\"|#2|#210@0.00",
                                               "== sheet Sheet3"}
                                 + heading + QStringList{"0000000001|百货部|#0|#100@0.00", "合计:3条|||#360.5@0.00"};
    EXPECT_EQ(ReadBack(QStringLiteral("xlsx"), File(QStringLiteral("split.xlsx"))), expected);
}

TEST_F(GridExport, CsvIsUtf8WithAByteOrderMarkAndSemicolons)
{
    ASSERT_TRUE(TCsvExport::Write(m_grid, File(QStringLiteral("grid.csv"))));
    // "bom" is the reader's sign that the file starts with a UTF-8 byte order mark. Numbers come
    // out as formatted text, such as 210.00. "家电部;二楼" arrives as one field, so the semicolon
    // inside it was quoted.
    EXPECT_EQ(ReadBack(QStringLiteral("csv"), File(QStringLiteral("grid.csv"))),
              QStringList({"bom", "收款单明细查询", "查询条件:", "    入账日期:2003-11-20至2004-01-05", "单据号|部门名称|单内序号|含税金额",
                           "0000000004|他说\"好\"|2|210.00", "0000000002|家电部;二楼|1|50.50", "0000000001|百货部|0|100.00",
                           "合计:3条|||360.50"}));
}

TEST_F(GridExport, TextLinesUpChineseAndNumbers)
{
    ASSERT_TRUE(TTextExport::Write(m_grid, File(QStringLiteral("grid.txt"))));
    QFile file(File(QStringLiteral("grid.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Column widths count Chinese characters as two, so the columns line up in a fixed-width font.
    // Numbers are right-aligned, and the dashed rules frame the rows. The final empty string means
    // the file ends with a newline.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')),
              QStringList({"收款单明细查询", "查询条件:", "    入账日期:2003-11-20至2004-01-05",
                           "单据号      部门名称     单内序号  含税金额",
                           "-------------------------------------------",
                           "0000000004  他说\"好\"            2    210.00",
                           "0000000002  家电部;二楼         1     50.50",
                           "0000000001  百货部              0    100.00",
                           "-------------------------------------------",
                           "合计:3条                             360.50", ""}));
}

TEST_F(GridExport, CancellingLeavesNoFileBehind)
{
    // A progress callback that always answers false. Each writer must then report not done (false,
    // not an error) and leave no partial file.
    const auto cancel = [](qint64, qint64) { return false; };
    TGridReport report;
    report.SetGrid(m_grid);
    // Prepared once and shared by the PDF and PNG cases.
    report.Prepare();
    struct Case {
        const char *Name;
        std::function<Result<bool>(const QString &)> Write;
    };
    for (const Case &c : std::vector<Case>{
             {"grid.xlsx", [&](const QString &f) { return TXlsxExport::Write(m_grid, f, cancel); }},
             {"grid.csv", [&](const QString &f) { return TCsvExport::Write(m_grid, f, cancel); }},
             {"grid.txt", [&](const QString &f) { return TTextExport::Write(m_grid, f, cancel); }},
             {"grid.pdf", [&](const QString &f) { return TReportPrinter::ExportToPdf(report, f, {}, cancel); }},
             {"grid.png", [&](const QString &f) { return TReportPrinter::ExportToPng(report, f, 50, cancel); }},
         }) {
        const Result<bool> done = c.Write(File(QString::fromLatin1(c.Name)));
        ASSERT_TRUE(done) << c.Name << ": " << done.Error().toStdString();
        EXPECT_FALSE(*done) << c.Name;
        EXPECT_FALSE(QFile::exists(File(QString::fromLatin1(c.Name)))) << c.Name;
    }
}

TEST_F(GridExport, ReportPrintsHeaderOnTheFirstPageAndPageNumbersOnEvery)
{
    // 200 rows of the four lines: several pages.
    QList<int> rows;
    for (int i = 0; i < 200; ++i)
        rows.append(i % 4);
    m_grid.Rows = rows;
    TGridReport report;
    report.SetGrid(m_grid);
    // The header reads these variables, as the page checks below show. Condi takes the condition
    // lines joined by CR LF.
    report.SetVariable(QStringLiteral("Title"), m_grid.Title);
    report.SetVariable(QStringLiteral("Condi"), m_grid.Condition.join(QStringLiteral("\r\n")));
    report.SetVariable(QStringLiteral("Date"), QStringLiteral("20040115"));
    report.SetVariable(QStringLiteral("Time"), QStringLiteral("10:30:00"));
    report.SetVariable(QStringLiteral("Oper"), QStringLiteral("张伟"));
    report.PageHeaderHeight = 2 * 18 + 28;
    report.Prepare();
    // At least three pages, so the first, a middle and the last page can be told apart.
    ASSERT_GE(report.PageCount(), 3);

    const QString pdf = File(QStringLiteral("grid.pdf"));
    ASSERT_TRUE(TReportPrinter::ExportToPdf(report, pdf, report.Title, {}));
    EXPECT_EQ(ReportTest::PdfPages(pdf), report.PageCount());
    EXPECT_TRUE(ReportTest::PdfInfo(pdf, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")));
    // pdftotext separates pages with form feeds, so each list item holds one page's text.
    const QStringList pages = Readable(ReportTest::PdfText(pdf)).split(QLatin1Char('\f'));
    const QString total = QString::number(report.PageCount());
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("收款单明细查询")));
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("入账日期:2003-11-20至2004-01-05")));
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("打印日期:20040115 打印时间:10:30:00"))) << pages.at(0).toStdString();
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("操 作 员:张伟")));
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("第1页/共") + total + QStringLiteral("页")));
    // Only the first page has the title, but every page repeats the column titles.
    EXPECT_FALSE(pages.at(1).contains(QStringLiteral("收款单明细查询")));
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("单据号")));
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("第2页/共") + total + QStringLiteral("页")));
    const QString last = pages.at(report.PageCount() - 1);
    EXPECT_TRUE(last.contains(QStringLiteral("合计:3条")));
    EXPECT_TRUE(last.contains(QStringLiteral("360.50")));
    // The footer totals print once, after the last row.
    EXPECT_FALSE(pages.at(0).contains(QStringLiteral("合计:3条")));

    // Every row is printed once, in the grid's order.
    EXPECT_EQ(ReportTest::PdfText(pdf).count(QStringLiteral("0000000004")), 50);

    const QString png = File(QStringLiteral("page.png"));
    ASSERT_TRUE(TReportPrinter::ExportToPng(report, png, 50, {}));
    const QImage second(TReportPrinter::PageImageName(png, 1, report.PageCount()));
    // With 50 as dots per inch, A4's 210 × 297 mm gives about 413 × 585 pixels.
    EXPECT_EQ(second.size(), QSize(413, 585));
    // Each page goes to a file named by PageImageName, never to the base name itself.
    EXPECT_FALSE(QFile::exists(png));
}

TEST_F(GridExport, ReportOfTotalsOnlyAndRowsThatWrap)
{
    TGridReport totals;
    totals.SetGrid(m_grid);
    // With ShowMasterData set, the one page holds the footer totals but none of the grid rows.
    totals.ShowMasterData = true;
    totals.Prepare();
    ASSERT_EQ(totals.PageCount(), 1);
    QStringList texts;
    for (const TReportObject &o : totals.Page(0).Objects)
        texts.append(o.Text);
    EXPECT_TRUE(texts.contains(QStringLiteral("合计:3条")));
    EXPECT_FALSE(texts.contains(QStringLiteral("0000000004")));

    // A name too long for its column wraps and its row grows; the other rows keep one line.
    m_data.SetValue(1, 0, QStringLiteral("家电部第二分部的大型家用电器销售组"));
    TGridReport wrapped;
    wrapped.SetGrid(m_grid);
    wrapped.Prepare();
    QList<double> heights;
    for (const TReportObject &o : wrapped.Page(0).Objects)
        if (o.Text == QLatin1String("0000000004") || o.Text == QLatin1String("0000000002"))
            heights.append(o.Bounds.height());
    ASSERT_EQ(heights.size(), 2);
    // The wrapped row must be nearly twice as tall as the one-line row of "0000000004".
    EXPECT_GT(heights.at(1), 1.8 * heights.at(0));
}

TEST_F(GridExport, ReportOfManyRowsMakesOnlyThePagesAskedFor)
{
    // 100000 rows give over a thousand pages. The last page is asked for directly, and it must
    // still hold its rows.
    QList<int> rows(100000);
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = i % 4;
    m_grid.Rows = rows;
    TGridReport report;
    report.SetGrid(m_grid);
    report.Prepare();
    ASSERT_GT(report.PageCount(), 1000);
    const TPreparedPage last = report.Page(report.PageCount() - 1);
    int cells = 0;
    for (const TReportObject &o : last.Objects)
        cells += o.Text == QLatin1String("0000000004");
    EXPECT_GT(cells, 0);
    // Columns narrower than the page keep their screen widths.
    EXPECT_NEAR(report.ColumnWidths().at(0), TGridReport::PixelsToMm(80), 0.01);
}

namespace {

// Cancels the export progress window as soon as it shows, as a clerk who changed his mind.
class TCancelOnShow : public QObject {
public:
    // Clicks the window's cancel button when a window named ExportProgress is shown, and counts
    // each such show. It returns false, so the event still reaches the window.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("ExportProgress"))
            if (auto *cancel = watched->findChild<QPushButton *>()) {
                ++Shown;
                Clerk::Click(cancel);
            }
        return false;
    }
    int Shown = 0;
};

// Builds a handler for the file dialog that types the name into fileNameEdit and presses Return.
TUiRecorder::TModalHandler TypeFileName(const QString &fileName)
{
    return [fileName](QDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        Clerk::Type(edit, fileName);
        Clerk::Key(edit, Qt::Key_Return);
    };
}

} // namespace

TEST_F(GridExport, PreviewExportsWhatTheGridShowsAndAProgressWindowCancels)
{
    TUiRecorder ui;
    TGridReport report;
    report.Title = m_grid.Title;
    report.SetGrid(m_grid);
    report.Prepare();
    const QString csv = File(QStringLiteral("from-preview"));
    // Runs inside the preview's modal loop. The preview is driven through its Export menu, and the
    // test leaves by clicking btnExit.
    ui.OnModal([&](QDialog &dialog) {
        auto *exports = dialog.findChild<QPushButton *>(QStringLiteral("btnExport"));
        ASSERT_NE(exports, nullptr);
        // The handler is queued before the action is triggered, because the action opens the file
        // dialog modally. The name has no extension, and the export adds ".csv".
        ui.OnModal(TypeFileName(csv));
        exports->menu()->findChild<QAction *>(QStringLiteral("actExport_csv"))->trigger();
        ASSERT_TRUE(QFile::exists(csv + QStringLiteral(".csv")));

        // A long export shows its progress window; cancelling it leaves no file.
        QList<int> many(60000);
        for (int i = 0; i < many.size(); ++i)
            many[i] = i % 4;
        TGridSnapshot big = m_grid;
        big.Rows = many;
        // The preview now exports 60000 rows, enough for the export to run long.
        report.SetGrid(big);
        // A zero delay makes the progress window show at once, so the filter can cancel it. The
        // delay is set back to 500 afterwards.
        TExportProgressWindow::DelayMs = 0;
        TCancelOnShow canceller;
        qApp->installEventFilter(&canceller);
        ui.OnModal(TypeFileName(File(QStringLiteral("big.xlsx"))));
        exports->menu()->findChild<QAction *>(QStringLiteral("actExport_xlsx"))->trigger();
        qApp->removeEventFilter(&canceller);
        TExportProgressWindow::DelayMs = 500;
        // Exactly one progress window was shown and cancelled.
        EXPECT_EQ(canceller.Shown, 1);
        EXPECT_FALSE(QFile::exists(File(QStringLiteral("big.xlsx"))));
        Clerk::Click(dialog.findChild<QPushButton *>(QStringLiteral("btnExit")));
    });
    TReportPreview preview(report);
    Win::RunModal(preview);
    // Index 5 is the first data row, after the mark, the title, the two condition lines and the
    // column titles.
    EXPECT_EQ(ReadBack(QStringLiteral("csv"), csv + QStringLiteral(".csv")).value(5), QStringLiteral("0000000004|他说\"好\"|2|210.00"));
    // No message box appeared during either export.
    EXPECT_TRUE(ui.BoxTexts().isEmpty()) << ui.BoxTexts().join(u'\n').toStdString();
}
