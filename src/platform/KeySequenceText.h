#pragma once

#include <QString>
#include <Qt>

// The text form of a keyboard shortcut: modifiers "Ctrl", "Alt", "Shift", "Win" joined by "+" before one key
// ("F8", "Shift+B", "Ctrl+Alt+B"); an empty text means no shortcut.
namespace KeySequenceText {

// Reads the text form, ignoring case and blanks around the parts; "Meta" counts as "Win". Modifiers may stand
// anywhere and a later key replaces an earlier one. The key stays Qt::Key_unknown when no part names one.
// Always returns true.
bool parse(const QString &text, Qt::Key &key, Qt::KeyboardModifiers &modifiers);

// The text of a key as the form names it ("F1".."F24", "Space", "A".."Z", "0".."9"); empty for any other key.
QString keyName(int key);

// The text form of a combination, modifiers in their fixed order; empty when the key has no name.
QString format(Qt::Key key, Qt::KeyboardModifiers modifiers);

} // namespace KeySequenceText
