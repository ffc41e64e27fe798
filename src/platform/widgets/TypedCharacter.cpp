/*
 * Sends press then release straight to receiver, both with the character as text; a character
 * below 0x80 also gets its upper-case code as key, so 'a' gives Key_A.
 */
#include "TypedCharacter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void SendTypedCharacter(QWidget *receiver, QChar character)
{
    const int key = character.unicode() < 0x80 ? character.toUpper().unicode() : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
    QApplication::sendEvent(receiver, &press);
    QApplication::sendEvent(receiver, &release);
}
