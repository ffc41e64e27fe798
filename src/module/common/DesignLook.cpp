/*
 * Builds the module's 宋体 font at a given size.
 */
#include "DesignLook.h"

QFont SongTi(int pointSize)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(pointSize);
    return font;
}
