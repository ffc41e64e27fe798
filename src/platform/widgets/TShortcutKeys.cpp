/*
 * Clicks the button of the first entry, in table order, whose key matches and whose Ctrl rule
 * fits; an entry without a button never matches.
 */
#include "TShortcutKeys.h"

#include <QAbstractButton>

bool TShortcutKeys::Click(int &key, Qt::KeyboardModifiers shift, std::initializer_list<TKey> keys)
{
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    for (const TKey &entry : keys) {
        if (entry.Key != key || !entry.Button)
            continue;
        if ((entry.Ctrl == TCtrl::With && !ctrl) || (entry.Ctrl == TCtrl::Without && ctrl))
            continue;
        key = 0;
        entry.Button->click();
        return true;
    }
    return false;
}
