/*
 * Installs a low-level keyboard hook for the whole desktop on grab and removes it on release or
 * destruction. The hook procedure looks at each key-down, reads the live Alt and Ctrl state and
 * asks swallows whether to drop the key. Every other message goes on down the hook chain. grab
 * keeps an existing hook, so a second call installs nothing new.
 */
#include "platform/windows/WindowsKeyboardBlocker.h"

#include <windows.h>

namespace {

LRESULT CALLBACK breakKeyboardHookProc(int code, WPARAM message, LPARAM data)
{
    if (code == HC_ACTION && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) {
        const auto *key = reinterpret_cast<const KBDLLHOOKSTRUCT *>(data);
        // The high bit of GetAsyncKeyState means the key is down right now. For example, Alt held
        // while Tab goes down gives swallows(VK_TAB, true, false), which returns true, so the hook
        // returns 1 and the key is dropped.
        const bool alt = (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
        const bool ctrl = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
        if (WindowsKeyboardBlocker::swallows(key->vkCode, alt, ctrl)) {
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, message, data);
}

} // namespace

WindowsKeyboardBlocker::~WindowsKeyboardBlocker()
{
    release();
}

bool WindowsKeyboardBlocker::swallows(unsigned virtualKey, bool altHeld, bool ctrlHeld)
{
    switch (virtualKey) {
    case VK_LWIN:
    case VK_RWIN:
        return true;
    case VK_TAB:
    case VK_ESCAPE:
        return altHeld || ctrlHeld;
    case VK_F4:
        return altHeld;
    default:
        return false;
    }
}

bool WindowsKeyboardBlocker::grab(QWindow *)
{
    if (!m_hook) {
        m_hook = SetWindowsHookExW(WH_KEYBOARD_LL, breakKeyboardHookProc, GetModuleHandleW(nullptr), 0);
    }
    return m_hook != nullptr;
}

void WindowsKeyboardBlocker::release()
{
    if (m_hook) {
        UnhookWindowsHookEx(static_cast<HHOOK>(m_hook));
        m_hook = nullptr;
    }
}

bool WindowsKeyboardBlocker::isGrabbed() const
{
    return m_hook != nullptr;
}
