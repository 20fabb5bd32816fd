#pragma once

#include <QByteArray>
#include <QString>

// Which desktop this process runs in, probed once: the session's variables say what it claims to be, and what the
// compositor offers on a Wayland connection decides (each compositor family has globals only it offers).
struct DesktopSession {
    enum class Family { X11, Gnome, Kde, Wlroots, OtherWayland };

    Family family = Family::X11;
    bool wayland = false;   // a Wayland compositor answers on WAYLAND_DISPLAY
    bool xwayland = false;  // and an X display (Xwayland) is named too
    QString currentDesktop; // XDG_CURRENT_DESKTOP as given, for the log

    // The probe of this process, made at the first call (before the application object, it connects to nothing
    // but the compositor).
    static const DesktopSession &current();
    static DesktopSession probe();
    // The family that a compositor's globals show; X11 when `globals` is empty. XDG_CURRENT_DESKTOP decides nothing
    // (it is inherited and often wrong); it only names the desktop.
    static Family familyFromGlobals(const QList<QByteArray> &globals);

    QString name() const; // "GNOME on Wayland", "sway or another wlroots compositor", "X11"
    QString key() const;  // "gnome-wayland", "kde-wayland", "wlroots", "wayland", "x11"
    // Whether the X path through Xwayland draws overlays over every window and honours input shapes here.
    bool xPathServes() const { return family == Family::Gnome || family == Family::Kde; }
};

// Called before the application object exists: on a Wayland desktop where the X path through Xwayland serves
// (GNOME, KDE), Qt is told to use its xcb plugin, unless the user chose a plugin with QT_QPA_PLATFORM.
void chooseLinuxDisplayPlatform();
