#pragma once

#include "platform/IdleSpell.h"
#include "platform/IdleTimeSource.h"

#include <QElapsedTimer>
#include <QObject>
#include <memory>

class WaylandConnection;
struct ext_idle_notification_v1;
struct ext_idle_notifier_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;
struct wl_seat;

// Idle time from the compositor's idle protocol on a connection of the program's own: ext-idle-notify-v1 where
// offered, else KWin's org_kde_kwin_idle (KWin, sway 1.7). The compositor says when input has paused for
// kThresholdMs and when it resumes; nothing is polled.
class WaylandIdleNotify final : public QObject, public IdleTimeSource {
    Q_OBJECT

public:
    static constexpr quint32 kThresholdMs = 5000;

    // Nothing when the compositor offers neither protocol or no seat.
    static std::unique_ptr<WaylandIdleNotify> create();
    ~WaylandIdleNotify() override;

    std::optional<qint64> idleMilliseconds() const override;
    // The protocol in use: "ext-idle-notify-v1" or "org_kde_kwin_idle".
    QString protocol() const;

private:
    explicit WaylandIdleNotify(std::unique_ptr<WaylandConnection> connection);
    bool setUp();
    void release();

    static void onExtIdled(void *data, ext_idle_notification_v1 *);
    static void onExtResumed(void *data, ext_idle_notification_v1 *);
    static void onKdeIdle(void *data, org_kde_kwin_idle_timeout *);
    static void onKdeResumed(void *data, org_kde_kwin_idle_timeout *);

    std::unique_ptr<WaylandConnection> m_connection;
    wl_seat *m_seat = nullptr;
    ext_idle_notifier_v1 *m_extNotifier = nullptr;
    ext_idle_notification_v1 *m_extNotification = nullptr;
    org_kde_kwin_idle *m_kdeIdle = nullptr;
    org_kde_kwin_idle_timeout *m_kdeTimeout = nullptr;
    QElapsedTimer m_clock;
    IdleSpell m_spell;
};
