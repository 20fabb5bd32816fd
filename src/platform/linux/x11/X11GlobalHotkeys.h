#pragma once

#include "platform/GlobalHotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>

// System-wide shortcuts on X11: each combination is a passive key grab on the root window, made through Qt's
// own connection once for every state of the lock keys (Caps Lock, Num Lock, both), so the shortcut works
// whatever lock is on. A grab that another client holds is refused by the server; that registration fails
// and leaves the others alone. Presses arrive through a native event filter, whichever window has the focus.
class X11GlobalHotkeys final : public GlobalHotkeys, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11GlobalHotkeys(QObject *parent = nullptr);
    ~X11GlobalHotkeys() override;

    bool registerHotkey(int id, const QString &combination) override;
    void unregisterHotkey(int id) override;
    void unregisterAll() override;
    Qt::Key unshiftedKey(quint32 nativeScanCode) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The keysyms that type a key of the text form, the usual one first (empty when there is none).
    static QList<quint32> keysymsFor(int key);

private:
    struct Grab {
        QString combination;
        quint8 keycode = 0;
        quint16 modifiers = 0;
    };
    struct Keyboard {
        bool loaded = false;
        quint8 minKeycode = 0;
        int keysymsPerKeycode = 0;
        QList<quint32> keysyms;
        quint16 altMask = 0;
        quint16 superMask = 0;
        quint16 numLockMask = 0;
    };

    bool loadKeyboard();
    quint8 keycodeFor(const QList<quint32> &keysyms) const;
    QList<quint16> lockVariants() const;
    bool grab(const Grab &grab);
    void ungrab(const Grab &grab);
    void regrabAll();

    bool m_available = false;
    Keyboard m_keyboard;
    QHash<int, Grab> m_grabs;
};
