#pragma once

#include "platform/WorkstationLock.h"
#include "platform/linux/dbus/SessionBuses.h"

#include <QObject>

// Locks the session through the desktop's screen saver service (org.freedesktop.ScreenSaver.Lock), or
// through logind's LockSession for the caller's own session when no screen saver service answers. The calls
// are asynchronous: a locker that is slow to answer never holds up the event loop.
class LinuxWorkstationLock final : public WorkstationLock {
public:
    LinuxWorkstationLock() = default;
    // For tests: the buses to use in place of the user's session bus and the system bus.
    LinuxWorkstationLock(const QDBusConnection &sessionBus, const QDBusConnection &systemBus);

    void lock(Result done) override;

private:
    void lockThroughLogind(const Result &done);

    SessionBuses m_buses;
    // Context object for the reply handlers: replies arriving after destruction are dropped.
    QObject m_context;
};
