/*
 * Hands out Qt's own X11 connection, as an Xlib display or an xcb connection, both taken from Qt's
 * native interface.
 */
#include "platform/linux/x11/X11Connection.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace X11Connection {

namespace {

QNativeInterface::QX11Application *x11()
{
    // A missing application or a platform other than xcb gives null, which both accessors pass on.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

} // namespace

Display *display()
{
    auto *application = x11();
    return application ? application->display() : nullptr;
}

xcb_connection_t *connection()
{
    auto *application = x11();
    return application ? application->connection() : nullptr;
}

} // namespace X11Connection
