#include "platform/linux/x11/X11RootEvents.h"

#include "platform/linux/x11/X11Connection.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

X11RootEvents *s_instance = nullptr;

void dropInstance()
{
    if (s_instance && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(s_instance);
    }
    delete s_instance;
    s_instance = nullptr;
}

// The structure events a child of the root causes, as seen through the root's SubstructureNotify selection.
bool isChildStructureEvent(quint8 type)
{
    switch (type) {
    case XCB_CREATE_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_GRAVITY_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
        return true;
    default:
        return false;
    }
}

} // namespace

X11RootEvents *X11RootEvents::instance()
{
    if (s_instance) {
        return s_instance;
    }
    xcb_connection_t *connection = X11Connection::connection();
    if (!connection || !QCoreApplication::instance()) {
        return nullptr;
    }
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem <= 0) {
        return nullptr;
    }
    s_instance = new X11RootEvents(connection, screens.data->root);
    QCoreApplication::instance()->installNativeEventFilter(s_instance);
    qAddPostRoutine(dropInstance);
    return s_instance;
}

X11RootEvents::X11RootEvents(xcb_connection_t *connection, xcb_window_t root) : m_connection(connection), m_root(root)
{}

int X11RootEvents::subscribe(quint32 rootEventMask, Handler handler)
{
    const int id = m_nextId++;
    m_subscriptions.insert(id, {rootEventMask, std::move(handler)});
    selectMask();
    return id;
}

void X11RootEvents::unsubscribe(int id)
{
    if (m_subscriptions.remove(id)) {
        selectMask();
    }
}

void X11RootEvents::selectMask()
{
    quint32 wanted = 0;
    for (const Subscription &subscription : std::as_const(m_subscriptions)) {
        wanted |= subscription.mask;
    }
    // Other parts of the program (Qt itself among them) select events on the root too: read what is selected
    // and change only the bits this dispatcher is responsible for. This happens when a service starts or stops
    // watching, never per event.
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, m_root), nullptr);
    const quint32 current = attributes ? attributes->your_event_mask : 0;
    std::free(attributes);
    const quint32 othersOwn = current & ~m_addedBits;
    m_addedBits = wanted & ~othersOwn;
    const quint32 mask = othersOwn | wanted;
    if (mask != current) {
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
}

bool X11RootEvents::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || m_subscriptions.isEmpty()) {
        return false;
    }
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // A handler may unsubscribe (itself or another) while it runs.
    const QList<int> ids = m_subscriptions.keys();
    for (int id : ids) {
        const auto found = m_subscriptions.constFind(id);
        if (found != m_subscriptions.constEnd()) {
            const Handler handler = found->handler;
            handler(event);
        }
    }
    const quint8 type = event->response_type & 0x7f;
    if (!isChildStructureEvent(type)) {
        return false;
    }
    // These events all carry the window they were reported on at the same place (the parent, for a creation).
    const auto *structure = reinterpret_cast<const xcb_map_notify_event_t *>(event);
    // Reported because the root's children are watched, which only this dispatcher asks for: keep them from
    // Qt, which would take the root's ConfigureNotify for a change of the screens.
    return structure->event == m_root && structure->window != m_root &&
           (m_addedBits & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}
