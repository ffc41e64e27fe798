#pragma once

#include "TGridSnapshot.h"

#include "platform/data/Result.h"

#include <QString>

// Writes what a grid shows as a CSV file that spreadsheet programs open as a table: UTF-8 with a
// byte-order mark (so that the Chinese texts read right), fields separated by ";", lines ended
// by CR LF, a field quoted when it holds ";", a quote or a line break. The title and each
// condition line come first, one field a line, then the column titles, the rows as the grid
// shows their texts, and the footer.
class TCsvExport {
public:
    // true when written, false when cancelled through progress (nothing is left behind).
    static Result<bool> Write(const TGridSnapshot &grid, const QString &fileName, const TExportProgress &progress = {});
};
