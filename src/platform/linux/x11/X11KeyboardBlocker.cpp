#include "platform/linux/x11/X11KeyboardBlocker.h"

#include "platform/linux/x11/X11Connection.h"

#include <QWindow>

#include <X11/Xlib.h>

X11KeyboardBlocker::~X11KeyboardBlocker()
{
    release();
}

bool X11KeyboardBlocker::grab(QWindow *target)
{
    Display *display = X11Connection::display();
    if (!display || !target || !target->isVisible()) {
        return false;
    }
    // owner_events = True: keys aimed at our own windows (the password prompt) arrive there as usual,
    // everything else is reported to the grab window. Grabbing again while we hold the grab just renews it.
    const int result =
        XGrabKeyboard(display, static_cast<Window>(target->winId()), True, GrabModeAsync, GrabModeAsync, CurrentTime);
    m_grabbed = result == GrabSuccess;
    return m_grabbed;
}

void X11KeyboardBlocker::release()
{
    if (!m_grabbed) {
        return;
    }
    m_grabbed = false;
    if (Display *display = X11Connection::display()) {
        XUngrabKeyboard(display, CurrentTime);
        XFlush(display);
    }
}
