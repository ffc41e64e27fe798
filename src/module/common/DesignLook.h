#pragma once

#include "platform/widgets/TColor.h"

#include <QFont>

// The look every window of the module is designed in, before the colour scheme recolours it:
// one home for the design background and the 宋体 font the forms, dialogs and lists share.

// 0xDEFEFB, the background the forms and dialogs are designed in.
inline constexpr TColor DesignBackground = 14614267;

// 宋体 at pointSize points (the module's text is 9 points).
QFont SongTi(int pointSize = 9);
