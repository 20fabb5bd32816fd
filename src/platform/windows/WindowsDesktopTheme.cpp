/*
 * Switches Windows between light and dark by writing 0 or 1 to both light-theme values under the
 * given key, then broadcasting the change. The result reflects only the registry write; the
 * broadcast runs even when the write failed.
 */
#include "platform/windows/WindowsDesktopTheme.h"

#include <QSettings>
#include <windows.h>

WindowsDesktopTheme::WindowsDesktopTheme(const QString &personalizeKey) : m_key(personalizeKey) {}

bool WindowsDesktopTheme::applyDarkTheme(bool dark)
{
    QSettings personalize(m_key, QSettings::NativeFormat);
    const int light = dark ? 0 : 1;
    personalize.setValue(QStringLiteral("AppsUseLightTheme"), light);
    personalize.setValue(QStringLiteral("SystemUsesLightTheme"), light);
    personalize.sync();
    broadcastThemeChange();
    return personalize.status() == QSettings::NoError;
}

void WindowsDesktopTheme::broadcastThemeChange()
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                        SMTO_ABORTIFHUNG, 2000, &result);
}
