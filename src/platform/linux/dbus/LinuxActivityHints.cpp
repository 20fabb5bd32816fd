/*
 * Gathers signs that the user is busy without typing: MPRIS players that play, idle inhibitions
 * held through the power manager, GNOME's session manager or logind, and a locked screen.
 * refresh() sends asynchronous D-Bus calls, and their replies, delivered through
 * SessionBuses::onReply with m_context, each set one member. state() only combines the last known
 * members and never waits, so right after the first refresh() it still reports nothing until
 * answers arrive.
 */
#include "platform/linux/dbus/LinuxActivityHints.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <unistd.h>

namespace {

const QString kMprisPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
// GNOME's session manager: "idle" is flag 8 of IsInhibited.
constexpr uint kGnomeIdleFlag = 8;

// Only builds the message; callers send it with asyncCall, so nothing here blocks.
QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                  const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return message;
}

// An error reply, a timeout or an answer of another type all read as false.
bool boolAnswer(const QDBusPendingCall &answer)
{
    const QDBusPendingReply<bool> reply(answer);
    return reply.isValid() && reply.value();
}

} // namespace

// Field order follows logind's inhibitor structure: what, who, why, mode, uid, pid; reading uses
// the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const LogindInhibitor &inhibitor)
{
    argument.beginStructure();
    argument << inhibitor.what << inhibitor.who << inhibitor.why << inhibitor.mode << inhibitor.uid << inhibitor.pid;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, LogindInhibitor &inhibitor)
{
    argument.beginStructure();
    argument >> inhibitor.what >> inhibitor.who >> inhibitor.why >> inhibitor.mode >> inhibitor.uid >> inhibitor.pid;
    argument.endStructure();
    return argument;
}

LinuxActivityHints::LinuxActivityHints(std::function<bool()> ownInhibition) : m_ownInhibition(std::move(ownInhibition))
{
    registerTypes();
}

LinuxActivityHints::LinuxActivityHints(const QDBusConnection &sessionBus, const QDBusConnection &systemBus,
                                       std::function<bool()> ownInhibition)
    : m_buses(sessionBus, systemBus), m_ownInhibition(std::move(ownInhibition))
{
    registerTypes();
}

// logind's answer is an array of structures that QtDBus must know how to read.
void LinuxActivityHints::registerTypes()
{
    // Has to run before any ListInhibitors reply is read; both constructors call it.
    qDBusRegisterMetaType<LogindInhibitor>();
    qDBusRegisterMetaType<QList<LogindInhibitor>>();
}

ActivityHints::State LinuxActivityHints::state() const
{
    State now;
    // A player counts while its latest status answer was "Playing".
    now.playing = !m_playing.isEmpty();
    // The screen saver's answer cannot tell this program's own inhibition from another's.
    const bool own = m_ownInhibition && m_ownInhibition();
    // logind inhibitors of this process are skipped by pid, so that flag applies even when own is
    // true. Example: own is true and the power manager says inhibited, so not inhibited; another
    // program's logind idle block still makes it inhibited.
    now.inhibited = m_logindInhibited || (!own && (m_screenSaverInhibited || m_sessionInhibited));
    // Either locker reporting active is enough.
    now.locked = m_locked || m_gnomeLocked;
    return now;
}

void LinuxActivityHints::refresh()
{
    // Three independent groups of calls; replies come in any order and each sets only its own
    // member.
    askPlayers();
    askInhibitions();
    askLocked();
}

void LinuxActivityHints::askPlayers()
{
    QDBusConnection bus = m_buses.session();
    const QDBusPendingCall names =
        bus.asyncCall(call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                           QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")));
    SessionBuses::onReply(names, &m_context, [this](const QDBusPendingCall &answer) {
        const QDBusPendingReply<QStringList> reply(answer);
        QSet<QString> players;
        if (reply.isValid()) {
            for (const QString &name : reply.value()) {
                // Every bus name under the MPRIS prefix counts as a player, including names with
                // an instance suffix.
                if (name.startsWith(kMprisPrefix)) {
                    players.insert(name);
                }
            }
        }
        // Players still present keep their old flag until their own status answer; players that
        // are gone drop out at once.
        m_playing.intersect(players); // players that went away play no more
        QDBusConnection session = m_buses.session();
        for (const QString &player : players) {
            const QDBusPendingCall status = session.asyncCall(
                call(player, QStringLiteral("/org/mpris/MediaPlayer2"),
                     QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                     {QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("PlaybackStatus")}));
            SessionBuses::onReply(status, &m_context, [this, player](const QDBusPendingCall &statusAnswer) {
                const QDBusPendingReply<QDBusVariant> value(statusAnswer);
                // Any other status, such as "Paused" or "Stopped", or a failed Get removes the
                // player.
                if (value.isValid() && value.value().variant().toString() == QLatin1String("Playing")) {
                    m_playing.insert(player);
                } else {
                    m_playing.remove(player);
                }
            });
        }
    });
}

void LinuxActivityHints::askInhibitions()
{
    QDBusConnection session = m_buses.session();
    // Programs inhibit through org.freedesktop.ScreenSaver; the power manager behind it (KDE, Xfce) answers
    // whether any inhibition is held.
    const QDBusPendingCall screenSaver = session.asyncCall(call(
        QStringLiteral("org.freedesktop.PowerManagement"), QStringLiteral("/org/freedesktop/PowerManagement/Inhibit"),
        QStringLiteral("org.freedesktop.PowerManagement.Inhibit"), QStringLiteral("HasInhibit")));
    // Without a power manager the call fails, which reads as not inhibited.
    SessionBuses::onReply(screenSaver, &m_context,
                          [this](const QDBusPendingCall &answer) { m_screenSaverInhibited = boolAnswer(answer); });

    // The single uint argument, 8, asks about idle inhibition only.
    const QDBusPendingCall gnome = session.asyncCall(
        call(QStringLiteral("org.gnome.SessionManager"), QStringLiteral("/org/gnome/SessionManager"),
             QStringLiteral("org.gnome.SessionManager"), QStringLiteral("IsInhibited"), {kGnomeIdleFlag}));
    SessionBuses::onReply(gnome, &m_context,
                          [this](const QDBusPendingCall &answer) { m_sessionInhibited = boolAnswer(answer); });

    const QDBusPendingCall logind = m_buses.system().asyncCall(
        call(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors")));
    SessionBuses::onReply(logind, &m_context, [this](const QDBusPendingCall &answer) {
        const QDBusPendingReply<QList<LogindInhibitor>> reply(answer);
        // Reset first, so a failed call also clears an earlier true.
        m_logindInhibited = false;
        if (!reply.isValid()) {
            return;
        }
        // Example: this process's own "sleep:idle" block has pid equal to self and is skipped;
        // another program's idle lock in "delay" mode does not count either.
        const uint self = static_cast<uint>(::getpid());
        const uint user = static_cast<uint>(::getuid());
        for (const LogindInhibitor &inhibitor : reply.value()) {
            // Another user's lock (a second seat, the greeter) says nothing about this user's screen.
            if (inhibitor.uid == user && inhibitor.mode == QLatin1String("block") &&
                inhibitor.what.split(QLatin1Char(':')).contains(QStringLiteral("idle")) && inhibitor.pid != self) {
                m_logindInhibited = true;
            }
        }
    });
}

// GNOME's org.freedesktop.ScreenSaver does not answer GetActive; its own screen shield does.
void LinuxActivityHints::askLocked()
{
    QDBusConnection session = m_buses.session();
    // Both lockers are asked; one that is absent simply stays false, and either answering true
    // locks.
    const QDBusPendingCall active = session.asyncCall(
        call(kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), kScreenSaver, QStringLiteral("GetActive")));
    SessionBuses::onReply(active, &m_context,
                          [this](const QDBusPendingCall &answer) { m_locked = boolAnswer(answer); });
    const QDBusPendingCall gnome =
        session.asyncCall(call(QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
                               QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("GetActive")));
    SessionBuses::onReply(gnome, &m_context,
                          [this](const QDBusPendingCall &answer) { m_gnomeLocked = boolAnswer(answer); });
}
