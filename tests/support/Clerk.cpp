/*
 * Helpers that act like a clerk on the running widgets: typing, key presses and clicks. Each is
 * followed by a run of the event loop, so its effects land before the test checks them. Where a
 * widget may be null, the one with focus is used.
 */
#include "Clerk.h"

#include "platform/widgets/TypedCharacter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace Clerk {

QWidget *Focused()
{
    // Pending events run first, so a focus change that is still queued is seen.
    QApplication::processEvents();
    return QApplication::focusWidget();
}

void Type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Focus is looked up again for each character, because a character may move it; typing
        // stops when nothing has focus.
        QWidget *target = widget ? widget : Focused();
        if (!target)
            return;
        SendTypedCharacter(target, c);
        QApplication::processEvents();
    }
}

void Key(QWidget *widget, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = widget ? widget : Focused();
    if (target)
        QTest::keyClick(target, Qt::Key(key), modifiers);
    // Events run even when there is no target.
    QApplication::processEvents();
}

void Click(QWidget *widget)
{
    if (!widget)
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    QApplication::processEvents();
}

void DoubleClick(QWidget *widget, QPoint at)
{
    if (!widget)
        return;
    // A null point stands for the centre, so a double click exactly at (0, 0) cannot be asked for.
    const QPoint point = at.isNull() ? widget->rect().center() : at;
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, point);
    QApplication::processEvents();
}

void ShowActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    window->raise();
    QApplication::processEvents();
    (void)QTest::qWaitForWindowActive(window, 1000);
}

} // namespace Clerk
