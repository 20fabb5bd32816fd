#pragma once

// Xlib's own name for a display connection; its headers are kept out of ours (their macros clash with Qt).
struct _XDisplay;
struct xcb_connection_t;

// The X11 connection Qt itself uses. Null when the program does not run on X11 (offscreen, Wayland) or the
// connection is not there, so that every X11 call can be skipped quietly.
namespace X11Connection {

_XDisplay *display();
// The same connection for xcb requests, whose replies can be collected after several requests are sent.
xcb_connection_t *connection();

} // namespace X11Connection
