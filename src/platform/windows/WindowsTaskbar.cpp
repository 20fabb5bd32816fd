/*
 * Hides or shows the shell's taskbars by their window class. The main taskbar is found directly,
 * and those on further screens are found by enumerating every top-level window. Transparency is a
 * machine-wide registry value, followed by a broadcast of the settings change so that running
 * windows can pick it up.
 */
#include "platform/windows/WindowsTaskbar.h"

#include <windows.h>

namespace {

BOOL CALLBACK showSecondaryTaskbar(HWND window, LPARAM show)
{
    wchar_t name[128] = {};
    // GetClassNameW returns 0 on failure. The 128-character buffer cuts longer class names short,
    // and a cut name never matches.
    if (GetClassNameW(window, name, 128) > 0 && lstrcmpW(name, L"Shell_SecondaryTrayWnd") == 0) {
        ShowWindow(window, static_cast<int>(show));
    }
    // TRUE keeps EnumWindows going, so every secondary taskbar is reached, not only the first.
    return TRUE;
}

} // namespace

bool WindowsTaskbar::setTaskbarVisible(bool visible)
{
    const int show = visible ? SW_SHOW : SW_HIDE;
    HWND main = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (main) {
        ShowWindow(main, show);
    }
    EnumWindows(showSecondaryTaskbar, show);
    // The result depends on the main taskbar alone; a system with no secondary taskbars still
    // returns true.
    return main != nullptr;
}

int WindowsTaskbar::runTransparencyHelper(bool transparent)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return 2;
    }
    if (transparent) {
        const DWORD one = 1;
        RegSetValueExW(key, L"UseOLEDTaskbarTransparency", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&one),
                       sizeof one);
    } else {
        RegDeleteValueW(key, L"UseOLEDTaskbarTransparency");
    }
    RegCloseKey(key);
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG with a 2000 ms limit stops a hung window from blocking the caller without
    // end.
    SendMessageTimeoutW(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                        SMTO_ABORTIFHUNG, 2000, &result);
    return 0;
}
