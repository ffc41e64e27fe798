#pragma once

#include "TDataColumn_p.h"

#include <vector>

// The stored rows of a dataset: one column per field, all of the same length, in the order in
// which the rows arrived. Filter and order live in the dataset, not here.
struct TDataStorage {
    std::vector<TDataColumn> Columns;
    qsizetype RowCount = 0;
};
