#pragma once

#include "platform/data/TDataSet.h"

// The detail query's sixteen fields with their labels, tags and visibility, and a few rows.
TDataSet DetailQueryRows();
