/*
 * Turns the two picked dates into fixed-width yyyyMMdd texts, and checks the range against the
 * books' first month and the server date by plain text comparison.
 */
#include "TBillSearchRange.h"

namespace {

std::optional<QString> DateDigits(const QDate &date)
{
    // A year in 1..9999 keeps four year digits, so 20240315 sorts after 20231231 character by
    // character, as the stored dates do.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return std::nullopt;
    return date.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

std::optional<TBillSearchRange> TBillSearchRange::FromDates(const QDate &begin, const QDate &end)
{
    const std::optional<QString> b = DateDigits(begin);
    const std::optional<QString> e = DateDigits(end);
    if (!b || !e)
        return std::nullopt;
    return TBillSearchRange{*b, *e};
}

QString TBillSearchRange::Warning(const QString &qyny, const QString &curDate) const
{
    if (FirstMonth() < qyny)
        return QStringLiteral("起始入账年月不能小于启用年月!");
    if (End > curDate)
        return QStringLiteral("结束入账日期不能大于当前日期!");
    if (Begin > End)
        return QStringLiteral("起始入账日期不能大于结束入账日期!");
    return {};
}
