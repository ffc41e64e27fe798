/*
 * Implements the shared helpers declared in Global.h on top of the platform's profile-string,
 * number-text, variant and message-box calls. ReadIni and WriteIni share IniPath to pick the
 * file's folder. UnionMonths builds on MonthList, which steps back one month at a time with
 * PrevMonth. No function keeps state between calls.
 */
#include "Global.h"

#include "platform/data/NumberText.h"
#include "platform/data/Variants.h"
#include "platform/win/IniFile.h"
#include "platform/win/MessageBox.h"

#include <algorithm>

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString IniPath(const QString &fileName, const QString &folder)
{
    // A folder of "", "\\" or "/" falls back to the host program's folder; for example, folder ""
    // and fileName "a.ini" give HostProgramFolder() + "a.ini".
    const bool ownFolder = !folder.isEmpty() && folder != QLatin1String("\\") && folder != QLatin1String("/");
    return (ownFolder ? folder : Win::HostProgramFolder()) + fileName;
}

bool IsSixDigits(const QString &text)
{
    // Each character must be an ASCII digit, so texts such as "+20241" or " 20241" fail here
    // without any conversion being tried.
    return text.size() == 6
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

void ReadIni(const QString &fileName, const QString &section, const QString &key, QString &value,
             const QString &folder, const QString &defaultValue)
{
    value = Win::GetPrivateProfileString(section, key, defaultValue, IniPath(fileName, folder));
}

void WriteIni(const QString &fileName, const QString &section, const QString &key, const QString &folder,
              const QString &value)
{
    Win::WritePrivateProfileString(section, key, value, IniPath(fileName, folder));
}

QString SqlLiteralText(const QString &text)
{
    QString quoted = text;
    // NULs go before the quotes are doubled; for example, "O'Brien" becomes "O''Brien".
    quoted.remove(QChar(u'\0'));
    return quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString IfThenText(bool flag, const QString &whenTrue, const QString &whenFalse)
{
    return flag ? whenTrue : whenFalse;
}

bool IsIntegerText(const QString &text)
{
    // Blank or whitespace-only text is turned down before the conversion is tried.
    return !text.trimmed().isEmpty() && TryStrToInt64(text).has_value();
}

QString PadNumber(int width, bool cut, qint64 value)
{
    const QString digits = QString::number(value);
    // For example, width 4 and value 42 give "0042". Width 2 with cut and value 12345 gives "45";
    // without cut it stays "12345".
    if (digits.size() < width)
        return QString(width - digits.size(), QLatin1Char('0')) + digits;
    if (cut && digits.size() > width)
        return digits.right(std::max(width, 0));
    return digits;
}

bool IsYearMonth(const QString &text)
{
    // Length and integer conversion are the whole test; for example, "202405" passes.
    return text.size() == 6 && TryStrToInt64(text).has_value();
}

QString PrevMonth(const QString &month)
{
    // "202401" gives year 2024 and month 0, which wraps to 2023 and 12, so the result is "202312".
    // Padding keeps year 999 as "0999", so the result stays six digits.
    qint64 year = StrToInt64(month.left(4));
    qint64 monthOfYear = StrToInt64(month.mid(4)) - 1;
    if (monthOfYear < 1) {
        --year;
        monthOfYear = 12;
    }
    return QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(monthOfYear, 2, 10, QLatin1Char('0'));
}

void MonthList(const QString &first, const QString &last, QStringList &list)
{
    // Cleared first, so the list holds only this call's months. For example, first "202311" and
    // last "202401" give "202401", "202312", "202311". Comparing the texts works because every
    // walked month has six digits.
    list.clear();
    // Only six-digit months are walked: the walk ends below year 0000 whatever first holds,
    // where a first such as "" would otherwise never be passed.
    for (QString month = last; IsSixDigits(month) && month >= first; month = PrevMonth(month))
        list.append(month);
}

void UnionMonths(const QString &sqlTemplate, const QString &first, const QString &last, QString &text,
                 bool distinct)
{
    QStringList months;
    MonthList(first, last, months);
    // MonthList yields the newest month first; sorting puts the oldest first.
    std::sort(months.begin(), months.end());
    text.clear();
    for (qsizetype i = 0; i < months.size(); ++i) {
        if (i > 0)
            text += distinct ? QStringLiteral(" Union ") : QStringLiteral(" Union All ");
        // The template is copied because replace() works in place. For example, "select * from
        // tb000000" with month "202401" becomes "select * from tb202401".
        text += QString(sqlTemplate).replace(QStringLiteral("tb000000"), QStringLiteral("tb") + months.at(i));
    }
}

void ShowHostError(Win::HWND window, const QVariant &payload, const QString &prefix, QString &text)
{
    text = prefix.isEmpty() ? QString() : prefix + CrLf;
    if (const auto messages = VarArrayToStrings(payload)) {
        for (const QString &message : *messages)
            text += message + CrLf;
    } else {
        text += QStringLiteral("未知错误！") + CrLf;
    }
    // Drops the CrLf after the last line. An empty text stays empty.
    text.chop(2);
    if (window != 0)
        Win::MessageBox(window, text, QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
}

TRecordset AsRecordset(const QVariant &value)
{
    // Only an exact TRecordset metatype is read; anything else gives a default-constructed one.
    if (value.metaType() != QMetaType::fromType<TRecordset>())
        return {};
    return value.value<TRecordset>();
}

int FieldCount(const QString &text, QChar separator)
{
    // For example, "a,b,c" with ',' gives 3, and "," gives 2.
    return text.isEmpty() ? 0 : 1 + int(text.count(separator));
}

QString FieldAt(const QString &text, QChar separator, int n)
{
    if (n < 1)
        return {};
    qsizetype start = 0;
    qsizetype end = text.size();
    int separators = 0;
    // Tracing "a,b,c" with n 2: the separator at 1 is the first one, so start becomes 2. The
    // separator at 3 is the second, so end becomes 3 and the result is "b".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != separator)
            continue;
        ++separators;
        if (separators == n - 1)
            start = i + 1;
        if (separators == n) {
            end = i;
            break;
        }
    }
    // start 0 with end at the text's size means no separator bounded the field.
    if (start == 0 && end == text.size())
        return {};
    return text.mid(start, end - start);
}

bool SplitTrimmed(const QString &separator, const QString &text, QStringList &list)
{
    list.clear();
    // An empty separator would never advance; the whole text is then the one piece.
    const QStringList pieces = separator.isEmpty() ? QStringList{text} : text.split(separator);
    bool allFilled = true;
    for (const QString &piece : pieces) {
        list.append(piece.trimmed());
        // For example, "a, ,b" gives "a", "", "b" and false. An empty text gives one empty piece
        // and false.
        allFilled = allFilled && !list.last().isEmpty();
    }
    return allFilled;
}
