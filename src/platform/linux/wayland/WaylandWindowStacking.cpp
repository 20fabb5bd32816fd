#include "platform/linux/wayland/WaylandWindowStacking.h"

#include <QGuiApplication>
#include <QWindow>

bool WaylandWindowStacking::ownWindowActive() const
{
    // The compositor tells Qt which of its windows has the focus; other programs' windows stay unknown.
    return QGuiApplication::focusWindow() != nullptr;
}
