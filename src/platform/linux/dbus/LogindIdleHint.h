#pragma once

#include "platform/IdleTimeSource.h"

#include <QDBusConnection>
#include <memory>

// The last resort for idle time: logind's IdleHint of this session, which the desktop sets after its own idle delay
// (often minutes). It tells a long absence, not a pause of a minute, so it serves breaks better than screen time.
class LogindIdleHint final : public IdleTimeSource {
public:
    static constexpr int kTimeoutMs = 500;

    // Nothing when logind does not answer or nothing in the session has ever set the hint (then it means nothing).
    static std::unique_ptr<LogindIdleHint> create(const QDBusConnection &systemBus);

    std::optional<qint64> idleMilliseconds() const override;

private:
    explicit LogindIdleHint(const QDBusConnection &bus) : m_bus(bus) {}

    QDBusConnection m_bus;
};
