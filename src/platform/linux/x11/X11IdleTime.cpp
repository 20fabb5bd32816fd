#include "platform/linux/x11/X11IdleTime.h"

#include "platform/linux/x11/X11Connection.h"

// Xlib's macros (Bool, Status, None...) clash with Qt names, so its headers come last.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

std::optional<qint64> X11IdleTime::idleMilliseconds() const
{
    Display *display = X11Connection::display();
    if (!display) {
        return std::nullopt;
    }
    // The extension is there or not for the life of the connection: asked once, not at every sample (each
    // question is a round trip to the server).
    if (display != m_checkedDisplay) {
        int eventBase = 0;
        int errorBase = 0;
        m_hasExtension = XScreenSaverQueryExtension(display, &eventBase, &errorBase);
        m_checkedDisplay = display;
    }
    if (!m_hasExtension) {
        return std::nullopt;
    }
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (!info) {
        return std::nullopt;
    }
    const Status status = XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
    const qint64 idle = static_cast<qint64>(info->idle);
    XFree(info);
    if (!status) {
        return std::nullopt;
    }
    return idle;
}
