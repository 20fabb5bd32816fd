#pragma once

#include "platform/DesktopTheme.h"

#include <QString>

// The app and system light-theme values under Personalize, then the change broadcast so that open windows follow.
class WindowsDesktopTheme final : public DesktopTheme {
public:
    explicit WindowsDesktopTheme(
        const QString &personalizeKey =
            QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"));

    bool applyDarkTheme(bool dark) override;

    // WM_SETTINGCHANGE with "ImmersiveColorSet" to every top-level window, two seconds at most per hung one.
    static void broadcastThemeChange();

private:
    QString m_key;
};
