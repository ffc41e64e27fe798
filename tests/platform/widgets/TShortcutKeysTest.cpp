/*
 * Tests the key-to-button dispatch. Click takes a key, its modifiers and a table of entries, each
 * a key, a Ctrl requirement and a button. It clicks the matching button and consumes the key by
 * setting it to 0. The fixture's three buttons log their text when clicked, so each case can check
 * which buttons were pressed.
 */
#include "platform/widgets/TShortcutKeys.h"
#include "support/TestPrinters.h"

#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using TCtrl = TShortcutKeys::TCtrl;

// Three buttons that log their clicks: print on Ctrl+P only, exit on Esc only, search on F2
// either way.
class TShortcutKeysTest : public testing::Test {
protected:
    TShortcutKeysTest()
    {
        // Each button appends its own text to m_clicks when clicked.
        for (QPushButton *button : {&m_print, &m_exit, &m_search})
            QObject::connect(button, &QPushButton::clicked, [this, button] { m_clicks << button->text(); });
    }
    // What a key does: the buttons clicked and whether the key was consumed.
    std::pair<QStringList, bool> Press(int key, Qt::KeyboardModifiers shift)
    {
        m_clicks.clear();
        // Click takes the key by reference, so this copy is what it zeroes, and key keeps the
        // original for the checks.
        int pressed = key;
        const bool clicked = TShortcutKeys::Click(pressed, shift,
                                                  {{Qt::Key_P, TCtrl::With, &m_print},
                                                   {Qt::Key_Escape, TCtrl::Without, &m_exit},
                                                   {Qt::Key_F2, TCtrl::Either, &m_search}});
        EXPECT_EQ(clicked, pressed == 0) << "a click consumes the key, and only a click";
        if (!clicked) {
            EXPECT_EQ(pressed, key);
        }
        return {m_clicks, clicked};
    }

    QPushButton m_print{QStringLiteral("print")};
    QPushButton m_exit{QStringLiteral("exit")};
    QPushButton m_search{QStringLiteral("search")};
    QStringList m_clicks;
};

TEST_F(TShortcutKeysTest, AKeyClicksItsButtonOnlyWithTheCtrlStateItAsksFor)
{
    // Only Ctrl is checked: Ctrl+Shift+P still prints and Alt+Esc still exits, while Ctrl+Esc does
    // nothing and F3, which has no entry, passes through.
    const struct {
        int Key;
        Qt::KeyboardModifiers Shift;
        QStringList Clicked;
    } cases[] = {
        {Qt::Key_P, Qt::ControlModifier, {QStringLiteral("print")}},
        {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, {QStringLiteral("print")}},
        {Qt::Key_P, Qt::NoModifier, {}},
        {Qt::Key_Escape, Qt::NoModifier, {QStringLiteral("exit")}},
        {Qt::Key_Escape, Qt::AltModifier, {QStringLiteral("exit")}},
        {Qt::Key_Escape, Qt::ControlModifier, {}},
        {Qt::Key_F2, Qt::NoModifier, {QStringLiteral("search")}},
        {Qt::Key_F2, Qt::ControlModifier, {QStringLiteral("search")}},
        {Qt::Key_F3, Qt::NoModifier, {}},
    };
    for (const auto &c : cases) {
        const auto [clicked, consumed] = Press(c.Key, c.Shift);
        // On failure, the key is printed in hex together with the modifier bits.
        EXPECT_EQ(clicked, c.Clicked) << std::hex << c.Key << " " << c.Shift.toInt();
        EXPECT_EQ(consumed, !c.Clicked.isEmpty());
    }
}

} // namespace
