#pragma once

#include "platform/ActivityHints.h"
#include "platform/linux/dbus/SessionBuses.h"

#include <QDBusArgument>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

// One inhibitor lock as logind lists it (ListInhibitors answers an array of these).
struct LogindInhibitor {
    QString what;
    QString who;
    QString why;
    QString mode;
    uint uid = 0;
    uint pid = 0;
};
Q_DECLARE_METATYPE(LogindInhibitor)
QDBusArgument &operator<<(QDBusArgument &argument, const LogindInhibitor &inhibitor);
const QDBusArgument &operator>>(const QDBusArgument &argument, LogindInhibitor &inhibitor);

// The desktop's hints over D-Bus: MPRIS players on the session bus ("PlaybackStatus" "Playing"); inhibitions
// (org.freedesktop.PowerManagement.Inhibit.HasInhibit, which KDE and Xfce answer for the screen saver's
// inhibitions; GNOME's session manager; logind's idle locks of this user's other processes); the screen saver's and
// GNOME's screen shield's GetActive for a locked screen. Every call is
// asynchronous and a service that does not answer counts as saying no.
class LinuxActivityHints final : public ActivityHints {
public:
    // `ownInhibition` tells whether this program itself keeps the screen awake right now (its break screen),
    // which must not count as somebody watching.
    explicit LinuxActivityHints(std::function<bool()> ownInhibition = {});
    // For tests: the buses to use in place of the user's session bus and the system bus.
    LinuxActivityHints(const QDBusConnection &sessionBus, const QDBusConnection &systemBus,
                       std::function<bool()> ownInhibition = {});

    State state() const override;
    void refresh() override;

private:
    static void registerTypes();
    void askPlayers();
    void askInhibitions();
    void askLocked();

    SessionBuses m_buses;
    std::function<bool()> m_ownInhibition;
    // Context of the reply handlers: replies arriving after destruction are dropped.
    QObject m_context;
    QSet<QString> m_playing; // players that reported "Playing" at their last answer
    bool m_screenSaverInhibited = false;
    bool m_sessionInhibited = false;
    bool m_logindInhibited = false;
    bool m_locked = false;
    bool m_gnomeLocked = false;
};
