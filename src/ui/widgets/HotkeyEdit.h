#pragma once

#include <QLineEdit>
#include <functional>

// A field that records a keyboard shortcut from the keys pressed in it: one of F1..F24, Space, a letter or a
// digit, with the modifiers held at the time ("Ctrl+Alt+B"). Esc removes the shortcut and leaves the field,
// Backspace or Delete clear it while it keeps listening; other keys are ignored. Typing is not possible.
class HotkeyEdit : public QLineEdit {
    Q_OBJECT

public:
    using ChangeCallback = std::function<void(const QString &)>;

    explicit HotkeyEdit(QWidget *parent = nullptr);

    using UnshiftedKeyLookup = std::function<Qt::Key(quint32 nativeScanCode)>;

    // Called with the new text after every captured combination or removal.
    void setChangeCallback(ChangeCallback callback) { m_onChange = std::move(callback); }
    // How every field learns which key a shifted key press is on (Shift+1 arrives as "!"): the system's keyboard
    // layout, set once by the program. Without one a shifted symbol is ignored like any other symbol.
    static void setUnshiftedKeyLookup(UnshiftedKeyLookup lookup);

signals:
    // The field started (true) or stopped (false) listening for keys.
    void listeningChanged(bool listening);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    static UnshiftedKeyLookup &unshiftedKeyLookup();
    void store(const QString &text);

    ChangeCallback m_onChange;
};
