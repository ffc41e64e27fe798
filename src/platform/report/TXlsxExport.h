#pragma once

#include "TGridSnapshot.h"

#include "platform/data/Result.h"

#include <QString>

// Writes what a grid shows to an Excel workbook (libxlsxwriter): the title and the condition
// lines above the column titles, the rows, the footer below. Numeric fields are numbers (floats
// with two decimals), everything else text. A sheet holds at most SheetRows rows; the rows go on
// on the next sheet under the same title, conditions and column titles. Rows are streamed, so
// memory stays flat for any number of rows. It does not show anything itself.
class TXlsxExport {
public:
    static constexpr int SheetRows = 1048576;

    // true when written, false when cancelled through progress (nothing is left behind).
    static Result<bool> Write(const TGridSnapshot &grid, const QString &fileName, const TExportProgress &progress = {},
                              int sheetRows = SheetRows);
};
