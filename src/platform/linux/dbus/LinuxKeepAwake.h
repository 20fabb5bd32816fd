#pragma once

#include "platform/KeepAwake.h"
#include "platform/linux/dbus/SessionBuses.h"

#include <QDBusError>
#include <QDBusPendingCall>
#include <QDBusUnixFileDescriptor>
#include <QObject>

// Keeps the screen from blanking through the desktop's screen saver service
// (org.freedesktop.ScreenSaver.Inhibit), or, where no such service runs, through an "idle" inhibitor
// lock from logind. Calls are asynchronous so a slow bus never stalls the break screen; when neither
// service answers nothing happens.
class LinuxKeepAwake final : public KeepAwake {
public:
    LinuxKeepAwake();
    // For tests: the buses to use in place of the user's session bus and the system bus.
    LinuxKeepAwake(const QDBusConnection &sessionBus, const QDBusConnection &systemBus);
    ~LinuxKeepAwake() override;

    void inhibit(const QString &reason) override;
    void release() override;
    // This program keeps the screen awake right now (asked for and not released).
    bool isHeld() const { return m_wanted; }

private:
    void inhibitThroughLogind();
    void dropInhibition();
    void releaseWhenAnswered();

    SessionBuses m_buses;
    // Context object for the reply handlers: replies arriving after destruction are dropped.
    QObject m_context;
    QString m_reason;
    bool m_wanted = false;  // inhibit() was called and release() not yet
    bool m_pending = false; // a request is on its way
    QDBusPendingCall m_inFlight = QDBusPendingCall::fromError(QDBusError()); // that request, while on its way
    bool m_inFlightToScreenSaver = false;
    uint m_cookie = 0;              // screen saver inhibition, 0 when none
    QDBusUnixFileDescriptor m_lock; // logind inhibitor: held open while in force
};
