#pragma once

#include "TBillSearchRange.h"

#include <QString>

// The SELECT the detail query sends for one query mode (0 detail lines, 1 by bill, 2 by bill
// maker, 3 by bill date, 4 by department, 5 by customer): the mode's per-month SELECT over the
// placeholder tables tb000000_..., the date range W, the condition the builder returned and the
// mode's Group by, repeated for every month of the range by UnionMonths and wrapped in the
// mode's outer SELECT that sorts or sums the union. Every mode returns the same sixteen columns
// under the same names. It only writes text; the form sends it and shows the rows.
class TBillSearchStatement {
public:
    static constexpr int ModeCount = 6;

    static QString InnerSelect(int mode);
    static QString InnerGroupBy(int mode); // empty for mode 0
    static QString OuterSelect(int mode);  // the text before the union; mode 0 "select * from ("
    static QString OuterTail(int mode);    // the text after the union
    static QString Where(const TBillSearchRange &range);
    // The builder's condition, trimmed, as "and (" condition ")" when there is one, followed
    // in modes 1 to 5 by a blank and the mode's Group by.
    static QString Condition(int mode, const QString &builderCondition);
    static QString Build(int mode, const TBillSearchRange &range, const QString &builderCondition);
};
