#include "TextCompare_p.h"

namespace TextCompare {

bool Like(QStringView value, QStringView pattern)
{
    // Greedy matching with one back-track point: the last "%" seen.
    qsizetype v = 0;
    qsizetype p = 0;
    qsizetype starPattern = -1;
    qsizetype starValue = 0;
    while (v < value.size()) {
        if (p < pattern.size() && pattern.at(p) == u'%') {
            starPattern = p++;
            starValue = v;
        } else if (p < pattern.size() && Fold(pattern.at(p).unicode()) == Fold(value.at(v).unicode())) {
            ++p;
            ++v;
        } else if (starPattern >= 0) {
            p = starPattern + 1;
            v = ++starValue;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern.at(p) == u'%')
        ++p;
    return p == pattern.size();
}

} // namespace TextCompare
