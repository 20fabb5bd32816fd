/*
 * Asks the screen saver service for the session's idle time with a blocking call; create() keeps
 * the source only when a first question on a connected bus is answered.
 */
#include "platform/linux/dbus/ScreenSaverIdleTime.h"

#include <QDBusMessage>
#include <QDBusReply>

std::unique_ptr<ScreenSaverIdleTime> ScreenSaverIdleTime::create(const QDBusConnection &bus)
{
    if (!bus.isConnected()) {
        return nullptr;
    }
    std::unique_ptr<ScreenSaverIdleTime> source(new ScreenSaverIdleTime(bus));
    if (!source->idleMilliseconds()) {
        return nullptr;
    }
    return source;
}

std::optional<qint64> ScreenSaverIdleTime::idleMilliseconds() const
{
    const QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime"));
    // Blocks up to 500 ms at each sample; any error or time-out gives nothing rather than zero.
    const QDBusReply<uint> reply = m_bus.call(message, QDBus::Block, kTimeoutMs);
    if (!reply.isValid()) {
        return std::nullopt;
    }
    return qint64(reply.value());
}
