#pragma once

#include <QString>

// Options of a client dataset's index.
enum TIndexOption {
    ixCaseInsensitive = 0x1, // texts ordered without regard to case
    ixDescending = 0x2,      // every field descending
};

// A named index of a client dataset: the fields it orders by, ';'-separated, and those of them
// that order descending.
struct TIndexDef {
    QString Name;
    QString Fields;
    QString DescFields;
    int Options = 0;
};
