/*
 * Captures a shortcut by turning each key press into text with KeySequenceText::format and storing
 * it in the read-only field. store() puts the text in the field and then calls the change
 * callback. Focus means listening: focusInEvent and focusOutEvent swap the placeholder and emit
 * listeningChanged, and a click takes the focus first. Esc, Backspace and Delete store an empty
 * text, while Tab, Backtab, Return and Enter go to QLineEdit's own handling. The unshifted-key
 * lookup is a single function-local static shared by every field.
 */
#include "ui/widgets/HotkeyEdit.h"

#include "platform/KeySequenceText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// QT_TRANSLATE_NOOP only marks these strings; they are translated where they are used, with tr()
// in the HotkeyEdit context.
const char *const kIdlePlaceholder = QT_TRANSLATE_NOOP("HotkeyEdit", "Click, then press keys");
const char *const kListeningPlaceholder = QT_TRANSLATE_NOOP("HotkeyEdit", "Press keys... (Esc removes)");

} // namespace

HotkeyEdit::HotkeyEdit(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
    setPlaceholderText(tr(kIdlePlaceholder));
    setToolTip(tr("Click the field, then press the key or combination you want (F8, Shift+B or "
                  "Ctrl+Alt+B all work).\nEsc removes the shortcut, Backspace clears it while listening."));
}

// The text is set before the callback runs, so the callback sees the field already showing it.
void HotkeyEdit::store(const QString &text)
{
    setText(text);
    if (m_onChange) {
        m_onChange(text);
    }
}

HotkeyEdit::UnshiftedKeyLookup &HotkeyEdit::unshiftedKeyLookup()
{
    // Initialised on first use and empty until setUnshiftedKeyLookup is called; the check in
    // keyPressEvent skips it while empty.
    static UnshiftedKeyLookup lookup;
    return lookup;
}

void HotkeyEdit::setUnshiftedKeyLookup(UnshiftedKeyLookup lookup)
{
    unshiftedKeyLookup() = std::move(lookup);
}

void HotkeyEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    switch (key) {
    // Clearing focus ends listening through focusOutEvent, which restores the idle placeholder.
    case Qt::Key_Escape:
        store(QString());
        clearFocus();
        event->accept();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        store(QString());
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // These keys get the base class's handling instead of being captured.
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    // Modifiers alone, AltGr and keys without a name in the text form are swallowed.
    Qt::KeyboardModifiers modifiers = event->modifiers();
    // Keys of the number pad carry a modifier of their own; it is not part of the combination.
    modifiers &= Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
    // For example, B with Ctrl and Alt held gives "Ctrl+Alt+B"; an empty result means the key has
    // no name.
    QString text = KeySequenceText::format(static_cast<Qt::Key>(key), modifiers);
    // With Shift a digit arrives as the symbol above it; the combination names the key itself.
    if (text.isEmpty() && modifiers.testFlag(Qt::ShiftModifier) && unshiftedKeyLookup()) {
        // The scan code identifies the physical key: Shift+1 arrives as "!", the lookup returns
        // Qt::Key_1, and the text becomes the Shift+1 combination.
        const Qt::Key unshifted = unshiftedKeyLookup()(event->nativeScanCode());
        if (unshifted != Qt::Key_unknown) {
            text = KeySequenceText::format(unshifted, modifiers);
        }
    }
    // A key without a name leaves the stored combination as it was, but the event is still
    // accepted so it goes no further.
    if (!text.isEmpty()) {
        store(text);
    }
    event->accept();
}

void HotkeyEdit::mousePressEvent(QMouseEvent *event)
{
    // Taking the focus explicitly makes a click start listening before the base class handles the
    // press.
    setFocus(Qt::MouseFocusReason);
    QLineEdit::mousePressEvent(event);
}

void HotkeyEdit::focusInEvent(QFocusEvent *event)
{
    setPlaceholderText(tr(kListeningPlaceholder));
    QLineEdit::focusInEvent(event);
    emit listeningChanged(true);
}

void HotkeyEdit::focusOutEvent(QFocusEvent *event)
{
    setPlaceholderText(tr(kIdlePlaceholder));
    QLineEdit::focusOutEvent(event);
    emit listeningChanged(false);
}
