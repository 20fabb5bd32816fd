#pragma once

#include "platform/GlobalHotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QSet>

// RegisterHotKey for the GUI thread (no window: shortcuts work while the program sits in the tray); WM_HOTKEY comes
// through the event loop's native filter.
class WindowsGlobalHotkeys final : public GlobalHotkeys, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit WindowsGlobalHotkeys(QObject *parent = nullptr);
    ~WindowsGlobalHotkeys() override;

    bool registerHotkey(int id, const QString &combination) override;
    void unregisterHotkey(int id) override;
    void unregisterAll() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The modifier bits and virtual-key code of a text form; false when it names no key Windows can register.
    static bool toNative(const QString &combination, unsigned &modifiers, unsigned &virtualKey);

private:
    QSet<int> m_registered;
    bool m_filterInstalled = false;
};
