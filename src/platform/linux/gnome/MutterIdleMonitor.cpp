/*
 * Follows the user's idle time through the compositor's D-Bus idle monitor. create checks the bus
 * and start reads the current idle time, subscribes to WatchFired and registers an idle watch at
 * kThresholdMs. Each fired watch id is matched against m_idleWatch and m_activeWatch, and the edge
 * is passed to m_spell, timed by m_clock. An idle edge arms a user-active watch, so idle and
 * active edges alternate. When the service unregisters, both ids are zeroed and m_spell is told
 * the source is lost; the destructor removes whichever watches are still registered.
 */
#include "platform/linux/gnome/MutterIdleMonitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>

namespace {
const QString kService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString kInterface = QStringLiteral("org.gnome.Mutter.IdleMonitor");
// Asked at start only: a compositor that does not answer within this time is taken as absent.
constexpr int kStartTimeoutMs = 1000;

// Every request goes to the same service, object path and interface; only the method name varies.
QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}
} // namespace

std::unique_ptr<MutterIdleMonitor> MutterIdleMonitor::create(const QDBusConnection &bus)
{
    if (!bus.isConnected()) {
        return nullptr;
    }
    std::unique_ptr<MutterIdleMonitor> monitor(new MutterIdleMonitor(bus));
    // A monitor whose start failed is dropped here, so any monitor returned has its idle watch
    // registered.
    if (!monitor->start()) {
        return nullptr;
    }
    return monitor;
}

MutterIdleMonitor::MutterIdleMonitor(const QDBusConnection &bus) : m_bus(bus)
{
    m_clock.start();
}

MutterIdleMonitor::~MutterIdleMonitor()
{
    // Sent without waiting for a reply, since the compositor may already be gone; an id of 0
    // stands for no watch and is skipped.
    for (uint watch : {m_idleWatch, m_activeWatch}) {
        if (watch != 0) {
            QDBusMessage remove = call(QStringLiteral("RemoveWatch"));
            remove << watch;
            m_bus.send(remove);
        }
    }
}

bool MutterIdleMonitor::start()
{
    // Blocks for at most kStartTimeoutMs; an invalid reply (no service, timeout, error) makes
    // create return nothing.
    const QDBusReply<quint64> idle = m_bus.call(call(QStringLiteral("GetIdletime")), QDBus::Block, kStartTimeoutMs);
    if (!idle.isValid()) {
        return false;
    }
    if (!m_bus.connect(kService, kPath, kInterface, QStringLiteral("WatchFired"), this, SLOT(onWatchFired(uint)))) {
        return false;
    }
    QDBusMessage addIdle = call(QStringLiteral("AddIdleWatch"));
    addIdle << quint64(kThresholdMs);
    const QDBusReply<uint> watch = m_bus.call(addIdle, QDBus::Block, kStartTimeoutMs);
    if (!watch.isValid()) {
        return false;
    }
    m_idleWatch = watch.value();
    // Already idle past the threshold at start: a reported 12000 ms is handed on as idle time
    // reached so far, and the active watch is armed at once so the next input is reported.
    if (idle.value() >= kThresholdMs) {
        m_spell.becameIdle(m_clock.elapsed(), qint64(idle.value()));
        addActiveWatch();
    } else {
        m_spell.becameActive();
    }
    // Watches live in the compositor: when it goes, so do they, and idle is unknown until it is back.
    m_owner = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_owner, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        m_spell.lost();
        m_idleWatch = 0;
        m_activeWatch = 0;
    });
    return true;
}

void MutterIdleMonitor::addActiveWatch()
{
    // The reply is collected asynchronously; until it arrives m_activeWatch stays 0.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call(QStringLiteral("AddUserActiveWatch"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isValid()) {
            m_activeWatch = reply.value();
        }
    });
}

void MutterIdleMonitor::onWatchFired(uint id)
{
    // 0 means no watch here, so it must not match a cleared m_idleWatch or m_activeWatch.
    if (id == 0) {
        return;
    }
    if (id == m_idleWatch) {
        // The idle watch fires once the threshold has passed, so kThresholdMs is the idle time
        // already reached at this moment.
        m_spell.becameIdle(m_clock.elapsed(), qint64(kThresholdMs));
        addActiveWatch();
    } else if (id == m_activeWatch) {
        // A user-active watch fires once and is gone.
        m_activeWatch = 0;
        m_spell.becameActive();
    }
}

std::optional<qint64> MutterIdleMonitor::idleMilliseconds() const
{
    return m_spell.idleMilliseconds(m_clock.elapsed());
}
