#pragma once

#include "platform/IdleTimeSource.h"

#include <QDBusConnection>
#include <memory>

// Idle time from the session's screen saver service (org.freedesktop.ScreenSaver.GetSessionIdleTime, which KDE's
// answers in milliseconds). Asked at each sample with a short time-out, since the service only answers questions.
class ScreenSaverIdleTime final : public IdleTimeSource {
public:
    static constexpr int kTimeoutMs = 500;

    // Nothing when no screen saver service answers the question on this bus (GNOME's refuses it).
    static std::unique_ptr<ScreenSaverIdleTime> create(const QDBusConnection &bus);

    std::optional<qint64> idleMilliseconds() const override;

private:
    explicit ScreenSaverIdleTime(const QDBusConnection &bus) : m_bus(bus) {}

    QDBusConnection m_bus;
};
