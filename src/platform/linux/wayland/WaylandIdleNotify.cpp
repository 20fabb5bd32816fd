/*
 * Reports idle time from the compositor's idle protocol on a WaylandConnection of its own. create
 * opens the connection, and setUp binds a seat, then ext_idle_notifier_v1 or, when that is not
 * offered, org_kde_kwin_idle, requests a notification at kThresholdMs and installs static
 * listeners with this object as user data. The listeners pass idle and resume edges to m_spell,
 * timed by m_clock, and a lost connection is passed on to m_spell as well. release destroys every
 * proxy that was made, in the reverse of the order setUp made them, and flushes the destroys out.
 */
#include "platform/linux/wayland/WaylandIdleNotify.h"

#include "platform/linux/wayland/WaylandConnection.h"

#include <wayland-client.h>

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"

std::unique_ptr<WaylandIdleNotify> WaylandIdleNotify::create()
{
    // Nothing when WAYLAND_DISPLAY is unset or nobody answers; a failed setUp below destroys the
    // object, whose destructor releases whatever was bound.
    std::unique_ptr<WaylandConnection> connection = WaylandConnection::open();
    if (!connection) {
        return nullptr;
    }
    std::unique_ptr<WaylandIdleNotify> source(new WaylandIdleNotify(std::move(connection)));
    if (!source->setUp()) {
        return nullptr;
    }
    return source;
}

WaylandIdleNotify::WaylandIdleNotify(std::unique_ptr<WaylandConnection> connection)
    : m_connection(std::move(connection))
{
    m_clock.start();
    connect(m_connection.get(), &WaylandConnection::lost, this, [this] { m_spell.lost(); });
}

WaylandIdleNotify::~WaylandIdleNotify()
{
    release();
}

bool WaylandIdleNotify::setUp()
{
    // Version 1 is enough: the seat is only passed to the idle requests and gets no listener of
    // its own.
    m_seat = static_cast<wl_seat *>(m_connection->bind(&wl_seat_interface, 1));
    if (!m_seat) {
        return false;
    }
    m_extNotifier = static_cast<ext_idle_notifier_v1 *>(m_connection->bind(&ext_idle_notifier_v1_interface, 1));
    if (m_extNotifier) {
        static const ext_idle_notification_v1_listener listener = {&WaylandIdleNotify::onExtIdled,
                                                                   &WaylandIdleNotify::onExtResumed};
        // Both branches ask the compositor to report a pause of kThresholdMs (5000 ms) and the
        // next input after it.
        m_extNotification = ext_idle_notifier_v1_get_idle_notification(m_extNotifier, kThresholdMs, m_seat);
        ext_idle_notification_v1_add_listener(m_extNotification, &listener, this);
    } else {
        // Reached only when ext-idle-notify-v1 is not offered; lacking both protocols, create
        // returns nothing.
        m_kdeIdle = static_cast<org_kde_kwin_idle *>(m_connection->bind(&org_kde_kwin_idle_interface, 1));
        if (!m_kdeIdle) {
            return false;
        }
        static const org_kde_kwin_idle_timeout_listener listener = {&WaylandIdleNotify::onKdeIdle,
                                                                    &WaylandIdleNotify::onKdeResumed};
        m_kdeTimeout = org_kde_kwin_idle_get_idle_timeout(m_kdeIdle, m_seat, kThresholdMs);
        org_kde_kwin_idle_timeout_add_listener(m_kdeTimeout, &listener, this);
    }
    // Sends the requests and waits for the compositor, so a protocol error shows up while create
    // can still return nothing.
    if (!m_connection->roundtrip()) {
        return false;
    }
    // The protocols report edges only: until the first one the user counts as active (the program has just been
    // started, by the user or at login).
    m_spell.becameActive();
    // Started only after a successful setUp, so no event is dispatched to an object that create is
    // about to drop.
    m_connection->startDispatching();
    return true;
}

void WaylandIdleNotify::release()
{
    // The null checks let release run after a partial setUp, and the pointers are reset below so a
    // second call destroys nothing twice.
    if (m_extNotification) {
        ext_idle_notification_v1_destroy(m_extNotification);
    }
    if (m_extNotifier) {
        ext_idle_notifier_v1_destroy(m_extNotifier);
    }
    if (m_kdeTimeout) {
        org_kde_kwin_idle_timeout_release(m_kdeTimeout);
    }
    if (m_kdeIdle) {
        org_kde_kwin_idle_destroy(m_kdeIdle);
    }
    if (m_seat) {
        wl_seat_destroy(m_seat);
    }
    m_extNotification = nullptr;
    m_extNotifier = nullptr;
    m_kdeTimeout = nullptr;
    m_kdeIdle = nullptr;
    m_seat = nullptr;
    // Flushed so the destroy requests reach the compositor before the connection is torn down
    // along with this object.
    m_connection->flush();
}

std::optional<qint64> WaylandIdleNotify::idleMilliseconds() const
{
    return m_spell.idleMilliseconds(m_clock.elapsed());
}

QString WaylandIdleNotify::protocol() const
{
    // Decided by whether the ext notifier was bound, which setUp settles once.
    return m_extNotifier ? QStringLiteral("ext-idle-notify-v1") : QStringLiteral("org_kde_kwin_idle");
}

void WaylandIdleNotify::onExtIdled(void *data, ext_idle_notification_v1 *)
{
    auto *self = static_cast<WaylandIdleNotify *>(data);
    // The edge comes kThresholdMs after the last input, so that much idle time has already passed
    // at this moment.
    self->m_spell.becameIdle(self->m_clock.elapsed(), kThresholdMs);
}

void WaylandIdleNotify::onExtResumed(void *data, ext_idle_notification_v1 *)
{
    static_cast<WaylandIdleNotify *>(data)->m_spell.becameActive();
}

void WaylandIdleNotify::onKdeIdle(void *data, org_kde_kwin_idle_timeout *)
{
    auto *self = static_cast<WaylandIdleNotify *>(data);
    self->m_spell.becameIdle(self->m_clock.elapsed(), kThresholdMs);
}

void WaylandIdleNotify::onKdeResumed(void *data, org_kde_kwin_idle_timeout *)
{
    static_cast<WaylandIdleNotify *>(data)->m_spell.becameActive();
}
