#pragma once

#include <QObject>
#include <QString>

// System-wide keyboard shortcuts. Combinations use the text form "Ctrl+Alt+B" (modifiers Ctrl, Alt, Shift, Win).
class GlobalHotkeys : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~GlobalHotkeys() override = default;

    // Returns false when the combination cannot be parsed or is taken by another program.
    virtual bool registerHotkey(int id, const QString &combination) = 0;
    virtual void unregisterHotkey(int id) = 0;
    virtual void unregisterAll() = 0;
    // The key of the text form that the physical key with this scan code gives without Shift: Shift+1 types "!",
    // yet the combination is "Shift+1". Qt::Key_unknown where the system cannot tell or the key has no such name.
    virtual Qt::Key unshiftedKey(quint32 nativeScanCode)
    {
        Q_UNUSED(nativeScanCode)
        return Qt::Key_unknown;
    }

signals:
    void activated(int id);
};
