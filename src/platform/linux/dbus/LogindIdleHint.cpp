/*
 * Reads this session's idle time from logind's session properties, using the "auto" session path
 * for the caller's own session and a blocking call of at most kTimeoutMs. create() hands out an
 * object only if a first reading yields a value; later readings can still give nothing when logind
 * stops answering.
 */
#include "platform/linux/dbus/LogindIdleHint.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>
#include <algorithm>
#include <ctime>

namespace {
std::optional<QVariantMap> sessionProperties(const QDBusConnection &bus)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    message << QStringLiteral("org.freedesktop.login1.Session");
    // Blocks the calling thread for up to 500 ms; an error or time-out leaves the reply invalid.
    const QDBusReply<QVariantMap> reply = bus.call(message, QDBus::Block, LogindIdleHint::kTimeoutMs);
    if (!reply.isValid()) {
        return std::nullopt;
    }
    return reply.value();
}

qint64 monotonicMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Same clock as logind's monotonic hint, in microseconds: 3 s and 250000000 ns give 3250000.
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
} // namespace

std::unique_ptr<LogindIdleHint> LogindIdleHint::create(const QDBusConnection &systemBus)
{
    if (!systemBus.isConnected()) {
        return nullptr;
    }
    std::unique_ptr<LogindIdleHint> source(new LogindIdleHint(systemBus));
    if (!source->idleMilliseconds()) {
        return nullptr;
    }
    return source;
}

std::optional<qint64> LogindIdleHint::idleMilliseconds() const
{
    const std::optional<QVariantMap> properties = sessionProperties(m_bus);
    if (!properties) {
        return std::nullopt;
    }
    // A missing property converts to 0, so it is treated like a hint that was never set.
    const qint64 since = properties->value(QStringLiteral("IdleSinceHintMonotonic")).toLongLong();
    // A hint nobody ever changed says nothing about the user.
    if (since <= 0) {
        return std::nullopt;
    }
    if (!properties->value(QStringLiteral("IdleHint")).toBool()) {
        return 0;
    }
    // Microseconds to milliseconds: a hint set 90000000 µs ago gives 90000 ms; the max keeps a
    // hint stamped after our clock read from going negative.
    return std::max<qint64>(0, (monotonicMicroseconds() - since) / 1000);
}
