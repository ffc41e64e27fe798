#pragma once

#include <QStringView>

// Text comparisons shared by the dataset's filter and its order: case-insensitive by simple
// case folding, with a fast path for ASCII, and the LIKE match with "%" as the only wildcard.
namespace TextCompare {

inline char16_t Fold(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return QChar(c).toCaseFolded().unicode();
}

// <0, 0, >0 as a orders before, with or after b, letter case aside.
inline int CompareNoCase(QStringView a, QStringView b)
{
    const qsizetype size = std::min(a.size(), b.size());
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.utf16());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.utf16());
    for (qsizetype i = 0; i < size; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char16_t fa = Fold(pa[i]);
        const char16_t fb = Fold(pb[i]);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline int Compare(QStringView a, QStringView b, bool caseInsensitive)
{
    if (caseInsensitive)
        return CompareNoCase(a, b);
    const int order = a.compare(b, Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Whether value matches pattern as a whole, "%" standing for any run of characters, letter
// case aside. With an escape character, the character after it stands for itself (an escape
// at the end of the pattern matches nothing).
bool Like(QStringView value, QStringView pattern, QChar escape = QChar());

} // namespace TextCompare
