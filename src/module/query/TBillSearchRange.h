#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The entry-date range of a detail query as the two date pickers give it, as the yyyymmdd texts
// the statement compares with f_zdrq, and the rules the range must pass before a query runs.
// It knows nothing of the query modes or of SQL (TBillSearchStatement).
struct TBillSearchRange {
    QString Begin; // yyyymmdd
    QString End;   // yyyymmdd

    // Nothing when a date cannot be written as eight digits yyyymmdd: an invalid date, or a year
    // outside 1..9999, whose text would not compare with the stored dates digit by digit.
    static std::optional<TBillSearchRange> FromDates(const QDate &begin, const QDate &end);

    QString FirstMonth() const { return Begin.left(6); }
    QString LastMonth() const { return End.left(6); }

    // The warning that refuses the range, or an empty text: the begin month before the first
    // month of the books (qyny), the end after the server's date, the begin after the end;
    // compared as texts, in that order.
    QString Warning(const QString &qyny, const QString &curDate) const;
};
