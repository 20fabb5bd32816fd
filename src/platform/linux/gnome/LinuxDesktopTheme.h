#pragma once

#include "platform/DesktopTheme.h"

#include <QString>

// The desktop's colour scheme: on GNOME and other GTK desktops the GSettings key org.gnome.desktop.interface
// color-scheme ("prefer-dark" at night, "default" by day); on KDE Plasma the Breeze colour schemes through
// plasma-apply-colorscheme. Neither present: no switch.
class LinuxDesktopTheme final : public DesktopTheme {
public:
    enum class Switch { None, GnomeSettings, Plasma };

    LinuxDesktopTheme();

    bool canSwitchTheme() const override { return m_switch != Switch::None; }
    bool applyDarkTheme(bool dark) override;
    Switch themeSwitch() const { return m_switch; }

    // Which switch a desktop gets: Plasma's tool on KDE when it is installed, else GSettings when its schema has
    // the key, else Plasma's tool when installed, else none.
    static Switch choose(const QString &currentDesktop, bool hasGSettingsKey, bool hasPlasmaTool);

private:
    Switch m_switch = Switch::None;
    QString m_plasmaTool;
};
