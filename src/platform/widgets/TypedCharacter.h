#pragma once

#include <QChar>

class QWidget;

// One character typed on the keyboard, as a key press and its release sent to receiver: the text
// is the character, the key code the upper-case letter for a Latin character and none for any
// other (a Chinese character arrives as text only, as from an input method). The test clerk and
// the host's scripted runs type through this one routine, so a form sees the same keys from both.
void SendTypedCharacter(QWidget *receiver, QChar character);
