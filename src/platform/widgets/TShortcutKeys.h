#pragma once

#include <Qt>

#include <initializer_list>

class QAbstractButton;

// A form's shortcut keys as a table: each key clicks a button of the form's tool bar. A form's
// FormKeyDown hands it the key; what the key means, and when the form takes no keys at all,
// stays the form's.
class TShortcutKeys {
public:
    // Whether the key counts with Ctrl held, without it, or either way (other modifiers are not
    // looked at).
    enum class TCtrl { Without, With, Either };

    struct TKey {
        int Key = 0;
        TCtrl Ctrl = TCtrl::Without;
        QAbstractButton *Button = nullptr;
    };

    // Clicks the button of the first entry that matches key and shift and consumes the key (sets
    // it to 0); false, with the key left as it was, when none matches.
    static bool Click(int &key, Qt::KeyboardModifiers shift, std::initializer_list<TKey> keys);
};
