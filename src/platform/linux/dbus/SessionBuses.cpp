/*
 * Holds the two buses, each taken at first use, and offers one reply helper that always delivers
 * from the event loop and only while its context object lives.
 */
#include "platform/linux/dbus/SessionBuses.h"

#include <QDBusPendingCallWatcher>
#include <QTimer>

SessionBuses::SessionBuses(const QDBusConnection &session, const QDBusConnection &system)
    : m_session(session), m_system(system)
{}

QDBusConnection SessionBuses::session()
{
    // An empty optional means no bus was handed in; the default bus is taken now and kept.
    if (!m_session) {
        m_session = QDBusConnection::sessionBus();
    }
    return *m_session;
}

QDBusConnection SessionBuses::system()
{
    if (!m_system) {
        m_system = QDBusConnection::systemBus();
    }
    return *m_system;
}

void SessionBuses::onReply(const QDBusPendingCall &call, QObject *context,
                           const std::function<void(const QDBusPendingCall &)> &handler)
{
    if (call.isFinished()) {
        // A watcher would never report a call that failed before it was made.
        QTimer::singleShot(0, context, [call, handler] { handler(call); });
        return;
    }
    // The watcher is a child of context, so destroying context deletes it along with its
    // connection and the handler never runs.
    auto *watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [handler](QDBusPendingCallWatcher *w) {
        // deleteLater, not delete, since the watcher is still emitting this signal.
        w->deleteLater();
        handler(*w);
    });
}
