#pragma once

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

// Small helpers for requests over Qt's own connection (X11Connection::connection()). Every request goes out at
// once and its reply is collected later, so a query of several properties costs one round trip to the server.
namespace Xcb {

// The root window of the default screen (0 without a connection).
xcb_window_t rootWindow();
// The atom of a name, looked up once per process.
xcb_atom_t atom(const char *name);

// A property read sent now and collected later.
class PropertyRequest {
public:
    PropertyRequest() = default;
    PropertyRequest(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, quint32 maxLongs = 64);
    PropertyRequest(const PropertyRequest &) = delete;
    PropertyRequest &operator=(const PropertyRequest &) = delete;
    ~PropertyRequest();

    // The raw bytes of an 8-bit property; empty when missing or of another type.
    QByteArray bytes();
    // The values of a 32-bit property; empty when missing or of another type.
    QList<quint32> values();

private:
    bool take(quint8 format);

    xcb_get_property_cookie_t m_cookie{};
    bool m_pending = false;
    xcb_atom_t m_type = XCB_ATOM_NONE;
    QByteArray m_data;
    int m_count = 0;
};

} // namespace Xcb
