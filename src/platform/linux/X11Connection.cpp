/*
 * Returns Xlib's display only when Qt runs on the xcb platform, otherwise null, so callers fall
 * back to Qt alone.
 */
#include "platform/linux/X11Connection.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace X11Connection {

Display *display()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace X11Connection
