#include "platform/windows/WindowsWindowStacking.h"

#include <QWindow>
#include <windows.h>

namespace {

HWND handleOf(QWindow *window)
{
    return window ? reinterpret_cast<HWND>(window->winId()) : nullptr;
}

void placeOnTop(HWND window)
{
    if (window) {
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}

} // namespace

void WindowsWindowStacking::keepAbove(QWindow *window)
{
    placeOnTop(handleOf(window));
}

void WindowsWindowStacking::raise(QWindow *window)
{
    placeOnTop(handleOf(window));
}

void WindowsWindowStacking::setInputTransparent(QWindow *window)
{
    HWND handle = handleOf(window);
    if (!handle) {
        return;
    }
    const LONG_PTR style = GetWindowLongPtrW(handle, GWL_EXSTYLE);
    if (style & WS_EX_LAYERED) {
        // Already layered (Qt draws a translucent window so): transparent to the mouse as it is.
        SetWindowLongPtrW(handle, GWL_EXSTYLE, style | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE);
        return;
    }
    // The mouse passes through only a layered window; made layered fully opaque, it looks as before.
    SetWindowLongPtrW(handle, GWL_EXSTYLE, style | WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE);
    SetLayeredWindowAttributes(handle, 0, 255, LWA_ALPHA);
}

bool WindowsWindowStacking::ownWindowActive() const
{
    HWND front = GetForegroundWindow();
    DWORD process = 0;
    if (front) {
        GetWindowThreadProcessId(front, &process);
    }
    return front && process == GetCurrentProcessId();
}
