/*
 * Wraps Qt's X connection for three jobs: finding the default screen's root window, interning
 * atoms with a per-process cache, and reading window properties in two steps. A PropertyRequest
 * sends GetProperty in its constructor and waits for the reply only when bytes() or values() first
 * calls take(), so several requests built back to back share one round trip. take() collects once;
 * later calls return the stored result, and a reply never collected is discarded in the destructor
 * so the connection does not keep it.
 */
#include "platform/linux/x11/XcbSupport.h"

#include "platform/linux/x11/X11Connection.h"

#include <QHash>

#include <cstdlib>
#include <cstring>

namespace Xcb {

xcb_window_t rootWindow()
{
    xcb_connection_t *c = X11Connection::connection();
    if (!c) {
        return 0;
    }
    // Qt opens the display named by $DISPLAY, whose screen number defaults to 0; every screen of a modern
    // server is one root spanning all monitors.
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // rem counts the screens left in the iterator; with no screen listed the result is 0, the same
    // as without a connection.
    return screens.rem > 0 ? screens.data->root : 0;
}

xcb_atom_t atom(const char *name)
{
    // A function-local static with no lock, so calls belong on one thread; failed lookups are not
    // stored and are retried on the next call.
    static QHash<QByteArray, xcb_atom_t> cache;
    const QByteArray key(name);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) {
        return found.value();
    }
    xcb_connection_t *c = X11Connection::connection();
    if (!c) {
        return XCB_ATOM_NONE;
    }
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<quint16>(key.size()), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    if (value != XCB_ATOM_NONE) {
        cache.insert(key, value);
    }
    return value;
}

PropertyRequest::PropertyRequest(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, quint32 maxLongs)
    : m_type(type)
{
    xcb_connection_t *c = X11Connection::connection();
    if (c && window && property != XCB_ATOM_NONE) {
        m_cookie = xcb_get_property(c, 0, window, property, type, 0, maxLongs);
        m_pending = true;
    }
}

PropertyRequest::~PropertyRequest()
{
    if (m_pending) {
        if (xcb_connection_t *c = X11Connection::connection()) {
            xcb_discard_reply(c, m_cookie.sequence);
        }
    }
}

bool PropertyRequest::take(quint8 format)
{
    if (!m_pending) {
        return m_count > 0;
    }
    m_pending = false;
    xcb_connection_t *c = X11Connection::connection();
    if (!c) {
        return false;
    }
    // A window that is already gone answers with an error here instead of in the event queue.
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, m_cookie, &error);
    std::free(error);
    if (reply && reply->format == format && (m_type == XCB_ATOM_ANY || reply->type == m_type)) {
        const int length = xcb_get_property_value_length(reply);
        m_data = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), length);
        // Length is in bytes: a 32-bit property of 12 bytes gives m_count 3, an 8-bit one of 12
        // bytes gives 12. A format or type mismatch leaves m_count at 0, so take() reports false.
        m_count = format == 32 ? length / 4 : length;
    }
    std::free(reply);
    return m_count > 0;
}

QByteArray PropertyRequest::bytes()
{
    return take(8) ? m_data : QByteArray();
}

QList<quint32> PropertyRequest::values()
{
    QList<quint32> result;
    if (!take(32)) {
        return result;
    }
    result.resize(m_count);
    // Copies m_count 4-byte items, which is all of m_data when the property came back in format
    // 32.
    std::memcpy(result.data(), m_data.constData(), static_cast<size_t>(m_count) * sizeof(quint32));
    return result;
}

} // namespace Xcb
