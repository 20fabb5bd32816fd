#include "platform/linux/x11/X11SolidWindowFill.h"

#include "platform/linux/x11/X11Connection.h"

#include <QWindow>

#include <xcb/xcb.h>

bool X11SolidWindowFill::available() const
{
    return X11Connection::connection() != nullptr;
}

void X11SolidWindowFill::fill(QWindow *window, QRgb premultiplied)
{
    xcb_connection_t *c = X11Connection::connection();
    if (!c || !window || !window->handle()) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The overlay's visual is 32-bit ARGB with the usual masks, so the premultiplied 0xAARRGGBB value is the pixel
    // itself. Clearing the whole window repaints it with the new background at once.
    const quint32 pixel = premultiplied;
    xcb_change_window_attributes(c, id, XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(c, 0, id, 0, 0, 0, 0);
    xcb_flush(c);
    m_requests += 2;
}
