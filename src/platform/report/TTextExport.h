#pragma once

#include "TGridSnapshot.h"

#include "platform/data/Result.h"

#include <QString>

// Writes what a grid shows as plain UTF-8 text for reading and printing as it is: the title,
// the condition lines, then the columns side by side, each as wide as its widest text
// (a Chinese character counts two), numbers to the right, and the footer under a rule.
class TTextExport {
public:
    // true when written, false when cancelled through progress (nothing is left behind).
    static Result<bool> Write(const TGridSnapshot &grid, const QString &fileName, const TExportProgress &progress = {});
    // The columns a text takes in a fixed-width font.
    static int DisplayWidth(const QString &text);
};
