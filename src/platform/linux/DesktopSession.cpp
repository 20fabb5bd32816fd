/*
 * Probes the session once per process: whether a Wayland compositor answers, whether DISPLAY also
 * offers an X server, and which compositor family the advertised globals point to. name() and
 * key() turn that family into text and an identifier. chooseLinuxDisplayPlatform uses it to steer
 * Qt to xcb.
 */
#include "platform/linux/DesktopSession.h"

#include "platform/linux/wayland/WaylandConnection.h"

#include <QList>
#include <QtGlobal>

const DesktopSession &DesktopSession::current()
{
    // The static is initialised on the first call only, so later environment changes are never
    // seen.
    static const DesktopSession session = probe();
    return session;
}

DesktopSession DesktopSession::probe()
{
    DesktopSession session;
    session.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    const std::unique_ptr<WaylandConnection> connection = WaylandConnection::open();
    // With no Wayland connection, the session stays a default DesktopSession holding only
    // currentDesktop.
    if (!connection) {
        // XDG_SESSION_TYPE=wayland without a reachable compositor (a program started over ssh with X forwarding,
        // say) is an X11 session for this process.
        return session;
    }
    session.wayland = true;
    // This only records that DISPLAY is non-empty, not that an X server answers.
    session.xwayland = !qEnvironmentVariableIsEmpty("DISPLAY");
    QList<QByteArray> globals;
    for (const WaylandConnection::Global &global : connection->globals()) {
        globals.append(global.interface);
    }
    session.family = familyFromGlobals(globals);
    return session;
}

DesktopSession::Family DesktopSession::familyFromGlobals(const QList<QByteArray> &globals)
{
    // A compositor that advertised no globals at all is treated as X11.
    if (globals.isEmpty()) {
        return Family::X11;
    }
    // Private protocols only each compositor family offers; KWin also offers wlroots' layer shell, so it comes
    // first.
    if (globals.contains("org_kde_plasma_shell")) {
        return Family::Kde;
    }
    if (globals.contains("gtk_shell1")) {
        return Family::Gnome;
    }
    if (globals.contains("zwlr_layer_shell_v1")) {
        return Family::Wlroots;
    }
    return Family::OtherWayland;
}

QString DesktopSession::name() const
{
    switch (family) {
    case Family::X11:
        return QStringLiteral("X11");
    case Family::Gnome:
        return QStringLiteral("GNOME on Wayland");
    case Family::Kde:
        return QStringLiteral("KDE Plasma on Wayland");
    case Family::Wlroots:
        return QStringLiteral("sway or another wlroots compositor");
    case Family::OtherWayland:
        break;
    }
    // For an unrecognised compositor, XDG_CURRENT_DESKTOP names it: "X" becomes "X on Wayland",
    // and an empty value gives just "Wayland".
    return currentDesktop.isEmpty() ? QStringLiteral("Wayland") : currentDesktop + QStringLiteral(" on Wayland");
}

QString DesktopSession::key() const
{
    switch (family) {
    case Family::X11:
        return QStringLiteral("x11");
    case Family::Gnome:
        return QStringLiteral("gnome-wayland");
    case Family::Kde:
        return QStringLiteral("kde-wayland");
    case Family::Wlroots:
        return QStringLiteral("wlroots");
    case Family::OtherWayland:
        break;
    }
    return QStringLiteral("wayland");
}

void chooseLinuxDisplayPlatform()
{
    // A platform the user set is kept. An empty QT_QPA_PLATFORM counts as unset.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return;
    }
    const DesktopSession &session = DesktopSession::current();
    if (session.wayland && session.xwayland && session.xPathServes()) {
        // This has to be set before the application object exists, so that Qt loads the xcb plugin
        // and the program runs through Xwayland.
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}
