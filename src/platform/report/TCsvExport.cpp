/*
 * Writes a grid snapshot as CSV. Field quotes one value and Line joins values into a line. Write
 * streams the title, condition lines, column titles, rows and footer into a TExportFile, which
 * removes the file unless Commit succeeds. Progress is asked every ExportProgressStep rows and
 * once at the end, and a false answer returns false with no file left.
 */
#include "TCsvExport.h"

#include "TExportFile_p.h"

namespace {

QByteArray Field(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(';') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r'))
        bytes = '"' + bytes.replace("\"", "\"\"") + '"';
    return bytes;
}

QByteArray Line(const QStringList &fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ';';
        line += Field(fields.at(i));
    }
    return line + "\r\n";
}

} // namespace

Result<bool> TCsvExport::Write(const TGridSnapshot &grid, const QString &fileName, const TExportProgress &progress)
{
    TExportFile file(fileName);
    if (!file.Open())
        return Failure(QStringLiteral("无法建立 CSV 文件 %1").arg(fileName));
    file.Add("\xEF\xBB\xBF");
    file.Add(Line({grid.Title}));
    for (const QString &line : grid.Condition)
        file.Add(Line({line}));
    QStringList fields;
    for (const TGridSnapshotColumn &column : grid.Columns)
        fields.append(column.Title);
    file.Add(Line(fields));
    const int rows = grid.RowCount();
    for (int row = 0; row < rows; ++row) {
        // With 5000 rows and a step of 2000, progress is asked at rows 0, 2000 and 4000. Returning
        // here destroys the file object, which removes the partial file.
        if (progress && row % ExportProgressStep == 0 && !progress(row, rows))
            return false;
        fields.clear();
        for (int c = 0; c < grid.Columns.size(); ++c)
            fields.append(grid.Text(row, c));
        file.Add(Line(fields));
    }
    if (grid.ShowFooter) {
        fields.clear();
        for (const TGridSnapshotColumn &column : grid.Columns)
            fields.append(column.Footer);
        file.Add(Line(fields));
    }
    if (progress && !progress(rows, rows))
        return false;
    if (const QString error = file.Commit(); !error.isEmpty())
        return Failure(QStringLiteral("无法写入 CSV 文件 %1：%2").arg(fileName, error));
    return true;
}
