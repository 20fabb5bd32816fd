/*
 * Reports whether sound is being captured and whether do-not-disturb is on, combining a
 * sound-server capture watch, GNOME's notification banners and a D-Bus notification inhibition.
 * The watchers are created only once, on the first state() call or the first connection to
 * changed(). Each watcher's change re-reads the combined state, and changed() is emitted only when
 * one of the two flags differs from the last value reported.
 */
#include "platform/linux/LinuxQuietSignals.h"

#include "platform/linux/dbus/NotificationInhibition.h"
#include "platform/linux/gnome/GnomeNotificationBanners.h"

#include <QMetaMethod>

LinuxQuietSignals::LinuxQuietSignals() : LinuxQuietSignals(Options{}) {}

LinuxQuietSignals::LinuxQuietSignals(Options options, QObject *parent)
    : QuietSignals(parent), m_options(std::move(options))
{}

LinuxQuietSignals::~LinuxQuietSignals() = default;

QuietSignals::State LinuxQuietSignals::state() const
{
    // Asking is a reason to follow: starting opens connections but waits for none of them.
    const_cast<LinuxQuietSignals *>(this)->start();
    return current();
}

bool LinuxQuietSignals::soundServerConnected() const
{
    return m_capture && m_capture->connected();
}

void LinuxQuietSignals::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&QuietSignals::changed)) {
        // A listener to changed() needs the watchers running, or no change would ever arrive.
        start();
    }
}

void LinuxQuietSignals::start()
{
    // Guards against making the watchers and their connections twice.
    if (m_started) {
        return;
    }
    m_started = true;
    m_capture = std::make_unique<PulseCaptureWatch>(m_options.sound);
    m_banners = std::make_unique<GnomeNotificationBanners>();
    // A session bus given in the options is used instead of the process's own.
    m_inhibition = std::make_unique<NotificationInhibition>(m_options.sessionBus ? *m_options.sessionBus
                                                                                 : QDBusConnection::sessionBus());
    connect(m_capture.get(), &PulseCaptureWatch::changed, this, &LinuxQuietSignals::update);
    connect(m_banners.get(), &GnomeNotificationBanners::changed, this, &LinuxQuietSignals::update);
    connect(m_inhibition.get(), &NotificationInhibition::changed, this, &LinuxQuietSignals::update);
    // What is known at once (GSettings answers right away) was never told otherwise: no change to report.
    m_reported = current();
}

QuietSignals::State LinuxQuietSignals::current() const
{
    State now;
    now.capturing = m_capture && m_capture->capturing();
    // Do-not-disturb is on when either GNOME's banners are off or a notification inhibition is
    // held.
    now.doNotDisturb = (m_banners && m_banners->doNotDisturb()) || (m_inhibition && m_inhibition->inhibited());
    return now;
}

void LinuxQuietSignals::update()
{
    const State now = current();
    // Watcher signals that leave both flags unchanged emit nothing.
    if (now.capturing == m_reported.capturing && now.doNotDisturb == m_reported.doNotDisturb) {
        return;
    }
    m_reported = now;
    emit changed();
}
