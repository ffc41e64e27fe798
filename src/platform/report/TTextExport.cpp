/*
 * Writes a grid snapshot as aligned UTF-8 text in two passes over the rows: the first finds each
 * column's width from its title, footer and cells, the second builds the lines and adds them to a
 * TExportFile, which is committed only after the last line. Cells are padded to their column's
 * display width and joined by two spaces.
 */
#include "TTextExport.h"

#include "TExportFile_p.h"

#include <QList>

namespace {

// East Asian wide and full-width characters take two columns.
bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
           || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
           || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

QString Pad(const QString &text, int width, bool right)
{
    // A text wider than its column gets no blanks; it is never cut.
    const QString blanks(std::max(0, width - TTextExport::DisplayWidth(text)), QLatin1Char(' '));
    return right ? blanks + text : text + blanks;
}

} // namespace

int TTextExport::DisplayWidth(const QString &text)
{
    int width = 0;
    // Counts code points, so a character outside the basic plane counts once, not as two UTF-16
    // units.
    for (char32_t c : text.toUcs4())
        width += IsWide(c) ? 2 : 1;
    return width;
}

Result<bool> TTextExport::Write(const TGridSnapshot &grid, const QString &fileName, const TExportProgress &progress)
{
    const int rows = grid.RowCount();
    const int columns = int(grid.Columns.size());
    QList<int> widths(columns);
    QList<bool> right(columns);
    for (int c = 0; c < columns; ++c) {
        const TGridSnapshotColumn &column = grid.Columns.at(c);
        widths[c] = std::max(DisplayWidth(column.Title), grid.ShowFooter ? DisplayWidth(column.Footer) : 0);
        // A right-aligned column is padded on the left.
        right[c] = column.Alignment & Qt::AlignRight;
    }
    // Two passes over the rows, each counting half of the progress.
    const qint64 total = 2 * qint64(rows);
    for (int row = 0; row < rows; ++row) {
        // A cancel in this first pass returns before any file is opened.
        if (progress && row % ExportProgressStep == 0 && !progress(row, total))
            return false;
        for (int c = 0; c < columns; ++c)
            widths[c] = std::max(widths[c], DisplayWidth(grid.Text(row, c)));
    }

    TExportFile file(fileName);
    if (!file.Open())
        return Failure(QStringLiteral("无法建立文本文件 %1").arg(fileName));
    auto line = [&](auto cell) {
        QString text;
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                text += QStringLiteral("  ");
            text += Pad(cell(c), widths.at(c), right.at(c));
        }
        // Trailing blanks come only from padding, so they are dropped.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        file.Add(text.toUtf8() + '\n');
    };
    file.Add(grid.Title.toUtf8() + '\n');
    for (const QString &condition : grid.Condition)
        file.Add(condition.toUtf8() + '\n');
    line([&](int c) { return grid.Columns.at(c).Title; });
    // The rule spans every column plus the two-space gaps: widths 4 and 6 give 4 + 2 + 6 = 12
    // dashes.
    int ruleWidth = 2 * std::max(0, columns - 1);
    for (int width : widths)
        ruleWidth += width;
    const QByteArray rule = QByteArray(ruleWidth, '-') + '\n';
    file.Add(rule);
    for (int row = 0; row < rows; ++row) {
        if (progress && row % ExportProgressStep == 0 && !progress(rows + row, total))
            return false;
        line([&](int c) { return grid.Text(row, c); });
    }
    if (grid.ShowFooter) {
        file.Add(rule);
        line([&](int c) { return grid.Columns.at(c).Footer; });
    }
    // A last progress call at the full total still lets the caller cancel before the file is
    // committed.
    if (progress && !progress(total, total))
        return false;
    if (const QString error = file.Commit(); !error.isEmpty())
        return Failure(QStringLiteral("无法写入文本文件 %1：%2").arg(fileName, error));
    return true;
}
