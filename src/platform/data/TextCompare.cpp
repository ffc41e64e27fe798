#include "TextCompare_p.h"

namespace TextCompare {

bool Like(QStringView value, QStringView pattern, QChar escape)
{
    // Greedy matching with one back-track point: the last "%" seen. A back-track returns to
    // just after a "%", always the start of a pattern element.
    qsizetype v = 0;
    qsizetype p = 0;
    qsizetype starPattern = -1;
    qsizetype starValue = 0;
    while (v < value.size()) {
        if (p < pattern.size() && pattern.at(p) == u'%') {
            starPattern = p++;
            starValue = v;
            continue;
        }
        // The literal character at p and the pattern characters it takes.
        qsizetype length = p < pattern.size() ? 1 : 0;
        if (length && !escape.isNull() && pattern.at(p) == escape)
            length = p + 1 < pattern.size() ? 2 : 0;
        if (length && Fold(pattern.at(p + length - 1).unicode()) == Fold(value.at(v).unicode())) {
            p += length;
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
