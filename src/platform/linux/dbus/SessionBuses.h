#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <functional>
#include <optional>

class QObject;

// The two D-Bus connections the session services talk to: the user's session bus and the system bus. Each is
// connected on first use, so that merely creating a service never starts a bus; tests hand in private buses.
class SessionBuses {
public:
    SessionBuses() = default;
    SessionBuses(const QDBusConnection &session, const QDBusConnection &system);

    QDBusConnection session();
    QDBusConnection system();

    // Runs `handler` with the reply once it is there, from the event loop, also when the call failed at once
    // (no bus); nothing runs once `context` is gone.
    static void onReply(const QDBusPendingCall &call, QObject *context,
                        const std::function<void(const QDBusPendingCall &)> &handler);

private:
    std::optional<QDBusConnection> m_session;
    std::optional<QDBusConnection> m_system;
};
