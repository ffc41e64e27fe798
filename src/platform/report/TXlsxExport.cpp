/*
 * Streams a grid snapshot into an xlsx workbook through libxlsxwriter. TWorkbookWriter owns the
 * workbook, its formats and the current sheet and row; Write starts the first sheet, adds each row
 * in order, then the footer, and closes the workbook, while NextRow begins a new sheet that
 * repeats the title block whenever a sheet fills. The constant-memory mode requires rows to be
 * written in increasing order, which this single forward pass keeps. A cancelled or failed
 * workbook file is removed.
 */
#include "TXlsxExport.h"

#include "platform/data/NumberText.h"

#include <QFile>

#include <xlsxwriter.h>

namespace {

constexpr int ProgressStep = 2000;

// One workbook being written, with its formats and the place of the next row.
class TWorkbookWriter {
public:
    TWorkbookWriter(const TGridSnapshot &grid, const QByteArray &fileName, int sheetRows)
        : m_grid(grid), m_sheetRows(std::max(sheetRows, 4 + int(grid.Condition.size())))
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        // ZIP64 lets the file grow past 4 GB.
        options.use_zip64 = LXW_TRUE;
        m_book = workbook_new_opt(fileName.constData(), &options);
        // If creation fails, the formats stay null and IsOpen reports false.
        if (!m_book)
            return;
        m_title = workbook_add_format(m_book);
        format_set_bold(m_title);
        format_set_font_size(m_title, 14);
        m_heading = workbook_add_format(m_book);
        format_set_bold(m_heading);
        format_set_bottom(m_heading, LXW_BORDER_THIN);
        m_amount = workbook_add_format(m_book);
        format_set_num_format(m_amount, "0.00");
        m_footerText = workbook_add_format(m_book);
        format_set_bold(m_footerText);
        format_set_top(m_footerText, LXW_BORDER_THIN);
        m_footerAmount = workbook_add_format(m_book);
        format_set_bold(m_footerAmount);
        format_set_top(m_footerAmount, LXW_BORDER_THIN);
        format_set_num_format(m_footerAmount, "0.00");
    }
    ~TWorkbookWriter()
    {
        if (m_book)
            workbook_close(m_book);
    }

    bool IsOpen() const { return m_book != nullptr; }

    void Row(int row)
    {
        NextRow();
        for (int c = 0; c < m_grid.Columns.size(); ++c) {
            const QVariant value = m_grid.Value(row, c);
            if (value.isNull())
                continue;
            if (m_grid.IsNumeric(c))
                worksheet_write_number(m_sheet, m_row, lxw_col_t(c), value.toDouble(), m_grid.IsFloat(c) ? m_amount : nullptr);
            else
                WriteText(c, m_grid.Text(row, c), nullptr);
        }
    }

    void Footer()
    {
        NextRow();
        for (int c = 0; c < m_grid.Columns.size(); ++c) {
            const QString text = m_grid.Columns.at(c).Footer;
            // Commas are removed before parsing, so "1,234.50" is written as 1234.5; a footer that
            // does not parse is written as text.
            const std::optional<double> number =
                m_grid.IsNumeric(c) ? TryStrToFloat(QString(text).remove(QLatin1Char(','))) : std::nullopt;
            if (number)
                worksheet_write_number(m_sheet, m_row, lxw_col_t(c), *number, m_footerAmount);
            else
                WriteText(c, text, m_footerText);
        }
    }

    QString Close()
    {
        // With m_book cleared, the destructor does not close the workbook again.
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        return error == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(error));
    }

private:
    void WriteText(int column, const QString &text, lxw_format *format)
    {
        worksheet_write_string(m_sheet, m_row, lxw_col_t(column), text.toUtf8().constData(), format);
    }

    // Moves to the next row, starting a sheet (with its title rows) when this one is full.
    void NextRow()
    {
        // Example: sheetRows 6 with one condition line puts the title at 0, the condition at 1,
        // column titles at 2 and data at 3 to 5; from row 5 the next row starts a sheet and lands
        // on 3.
        if (m_row + 1 >= lxw_row_t(m_sheetRows))
            StartSheet();
        ++m_row;
    }

public:
    // A sheet begins with the title, the condition lines and the column titles.
    void StartSheet()
    {
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        for (int c = 0; c < m_grid.Columns.size(); ++c)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), std::max(4.0, m_grid.Columns.at(c).Width / 7.0), nullptr);
        m_row = 0;
        WriteText(0, m_grid.Title, m_title);
        for (const QString &line : m_grid.Condition) {
            ++m_row;
            WriteText(0, line, nullptr);
        }
        ++m_row;
        // m_row ends on the column-title row, so the next NextRow lands on the first data row.
        for (int c = 0; c < m_grid.Columns.size(); ++c)
            WriteText(c, m_grid.Columns.at(c).Title, m_heading);
    }

private:
    const TGridSnapshot &m_grid;
    const int m_sheetRows;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_row_t m_row = 0;
    lxw_format *m_title = nullptr;
    lxw_format *m_heading = nullptr;
    lxw_format *m_amount = nullptr;
    lxw_format *m_footerText = nullptr;
    lxw_format *m_footerAmount = nullptr;
};

} // namespace

Result<bool> TXlsxExport::Write(const TGridSnapshot &grid, const QString &fileName, const TExportProgress &progress,
                                int sheetRows)
{
    const QString failed = QStringLiteral("无法导出 Excel 文件 %1：%2");
    if (grid.Columns.isEmpty())
        return Failure(failed.arg(fileName, QStringLiteral("没有可导出的列")));
    bool cancelled = false;
    QString error;
    {
        // The writer's scope ends before any removal, so the workbook is closed first.
        TWorkbookWriter book(grid, QFile::encodeName(fileName), sheetRows);
        if (!book.IsOpen())
            return Failure(failed.arg(fileName, QStringLiteral("无法建立工作簿")));
        book.StartSheet();
        const int rows = grid.RowCount();
        for (int row = 0; row < rows && !cancelled; ++row) {
            // Progress is asked every ProgressStep rows, before writing that row; after a cancel
            // the workbook is still closed below.
            if (progress && row % ProgressStep == 0 && !progress(row, rows))
                cancelled = true;
            else
                book.Row(row);
        }
        if (!cancelled) {
            if (grid.ShowFooter)
                book.Footer();
            if (progress && !progress(rows, rows))
                cancelled = true;
        }
        error = book.Close();
    }
    if (cancelled || !error.isEmpty())
        QFile::remove(fileName);
    if (!error.isEmpty())
        return Failure(failed.arg(fileName, error));
    return !cancelled;
}
