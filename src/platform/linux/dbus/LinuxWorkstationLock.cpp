/*
 * Locks the session by asking the screen saver service on the session bus first and, if that call
 * fails in any way, logind on the system bus; the result callback learns whether either one
 * accepted. Both calls are asynchronous with a two-second limit, and their handlers are bound to
 * m_context, so a lock object destroyed while a call is on its way reports nothing.
 */
#include "platform/linux/dbus/LinuxWorkstationLock.h"

#include <QDBusMessage>

namespace {

// A locker that does not answer within this time counts as absent.
constexpr int kCallTimeoutMs = 2000;

// Calls the result handler only when one was given, so lock() may be passed an empty Result.
void report(const WorkstationLock::Result &done, bool locked)
{
    if (done) {
        done(locked);
    }
}

} // namespace

LinuxWorkstationLock::LinuxWorkstationLock(const QDBusConnection &sessionBus, const QDBusConnection &systemBus)
    : m_buses(sessionBus, systemBus)
{}

void LinuxWorkstationLock::lock(Result done)
{
    const QString screenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
    const QDBusMessage call = QDBusMessage::createMethodCall(
        screenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), screenSaver, QStringLiteral("Lock"));
    SessionBuses::onReply(m_buses.session().asyncCall(call, kCallTimeoutMs), &m_context,
                          [this, done](const QDBusPendingCall &reply) {
                              // Any error, including the time-out or a missing service, goes on to
                              // logind instead of reporting failure; only logind's failure reports
                              // false.
                              if (reply.isError()) {
                                  lockThroughLogind(done);
                              } else {
                                  report(done, true);
                              }
                          });
}

void LinuxWorkstationLock::lockThroughLogind(const Result &done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("LockSession"));
    call << QString(); // an empty session name means the caller's own session
    // Success is simply a reply without error; with both calls timing out the caller hears false
    // after about four seconds, two per call.
    SessionBuses::onReply(m_buses.system().asyncCall(call, kCallTimeoutMs), &m_context,
                          [done](const QDBusPendingCall &reply) { report(done, !reply.isError()); });
}
