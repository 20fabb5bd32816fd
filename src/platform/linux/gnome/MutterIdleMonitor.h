#pragma once

#include "platform/IdleSpell.h"
#include "platform/IdleTimeSource.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <memory>

class QDBusServiceWatcher;

// Idle time from GNOME's compositor (org.gnome.Mutter.IdleMonitor on the session bus): asked once at start, then
// followed through an idle watch that fires after kThresholdMs without input and a user-active watch that fires at
// the next input. Nothing is polled.
class MutterIdleMonitor final : public QObject, public IdleTimeSource {
    Q_OBJECT

public:
    static constexpr quint64 kThresholdMs = 5000;

    // Nothing when the service does not answer on this bus.
    static std::unique_ptr<MutterIdleMonitor> create(const QDBusConnection &bus);
    ~MutterIdleMonitor() override;

    std::optional<qint64> idleMilliseconds() const override;

private:
    explicit MutterIdleMonitor(const QDBusConnection &bus);
    bool start();
    void addActiveWatch();

private slots:
    void onWatchFired(uint id);

private:
    QDBusConnection m_bus;
    QDBusServiceWatcher *m_owner = nullptr;
    uint m_idleWatch = 0;
    uint m_activeWatch = 0;
    QElapsedTimer m_clock;
    IdleSpell m_spell;
};
