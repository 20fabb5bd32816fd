#include "platform/linux/x11/X11WindowStacking.h"

#include "platform/linux/x11/InputShapeKeeper.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11RootEvents.h"
#include "platform/linux/x11/XcbSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <cstdlib>

X11WindowStacking::X11WindowStacking(QObject *parent) : WindowStacking(parent)
{
    // A burst of events (a window being dragged, a window manager restacking several frames) is looked at once.
    m_check.setSingleShot(true);
    m_check.setInterval(0);
    connect(&m_check, &QTimer::timeout, this, &X11WindowStacking::checkCovered);
}

X11WindowStacking::~X11WindowStacking()
{
    X11RootEvents *events = X11RootEvents::instance();
    if (events && m_structureSubscription) {
        events->unsubscribe(m_structureSubscription);
    }
    if (events && m_compositorSubscription) {
        events->unsubscribe(m_compositorSubscription);
    }
}

void X11WindowStacking::keepAbove(QWindow *window)
{
    if (!window) {
        return;
    }
    // Covers windows that are not mapped yet: Qt puts the hint into their initial state.
    window->setFlag(Qt::WindowStaysOnTopHint, true);
    Display *display = X11Connection::display();
    if (!display || !window->handle() || !window->isVisible()) {
        return;
    }
    // A mapped window asks the window manager again, in case something took the state away.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(window->winId());
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // _NET_WM_STATE_ADD
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 1; // sent by a normal application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    ++m_requests;
}

void X11WindowStacking::raise(QWindow *window)
{
    // On X11 this is a stacking request to the window manager; it does not activate the window.
    if (window && window->handle()) {
        window->raise();
        ++m_requests;
    }
}

void X11WindowStacking::setInputTransparent(QWindow *window)
{
    if (!window) {
        return;
    }
    // On X11 Qt gives such a window an empty input shape, so the server itself sends every click and key
    // to the windows below; nothing is forwarded by us.
    window->setFlag(Qt::WindowTransparentForInput, true);
    if (!X11Connection::display()) {
        return;
    }
    clearInputShape(window);
    InputShapeKeeper::attach(window);
}

void X11WindowStacking::clearInputShape(QWindow *window)
{
    Display *display = X11Connection::display();
    if (!display || !window || !window->handle()) {
        return;
    }
    XShapeCombineRectangles(display, static_cast<Window>(window->winId()), ShapeInput, 0, 0, nullptr, 0, ShapeSet,
                            Unsorted);
    XFlush(display);
}

bool X11WindowStacking::ownWindowActive() const
{
    const xcb_window_t root = Xcb::rootWindow();
    if (!root) {
        return QGuiApplication::focusWindow() != nullptr;
    }
    ++m_requests;
    const QList<quint32> active =
        Xcb::PropertyRequest(root, Xcb::atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1).values();
    if (active.isEmpty()) {
        // No EWMH window manager: only Qt knows whether one of our windows has the focus.
        return QGuiApplication::focusWindow() != nullptr;
    }
    if (active.first() == XCB_NONE) {
        return false;
    }
    const QWindowList windows = QGuiApplication::allWindows();
    for (const QWindow *window : windows) {
        if (window->handle() && static_cast<quint32>(window->winId()) == active.first()) {
            return true;
        }
    }
    const QList<quint32> pid =
        Xcb::PropertyRequest(active.first(), Xcb::atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 1).values();
    return !pid.isEmpty() && static_cast<qint64>(pid.first()) == QCoreApplication::applicationPid();
}

bool X11WindowStacking::canBlendWindows() const
{
    if (!m_blendKnown) {
        followCompositor();
    }
    return m_canBlend;
}

void X11WindowStacking::followCompositor() const
{
    X11RootEvents *events = X11RootEvents::instance();
    if (!events) {
        m_blendKnown = true;
        m_canBlend = true;
        return;
    }
    xcb_connection_t *c = events->connection();
    // A compositing manager owns the selection _NET_WM_CM_S<screen>; Qt opens the default screen, 0 unless
    // $DISPLAY names another.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(X11Connection::display()));
    m_compositorSelection = Xcb::atom(name.constData());
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_compositorSelection), nullptr);
    m_canBlend = owner && owner->owner != XCB_NONE;
    std::free(owner);
    m_requests += 2;
    m_blendKnown = true;

    // From now on the server reports every change of that selection's owner.
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) {
        // Without XFixes nothing tells of a compositor coming or going: ask again each time.
        m_blendKnown = false;
        return;
    }
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    m_xfixesEventBase = xfixes->first_event;
    xcb_xfixes_select_selection_input(c, events->root(), m_compositorSelection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    auto *self = const_cast<X11WindowStacking *>(this);
    m_compositorSubscription = events->subscribe(0, [self](const xcb_generic_event_t *event) {
        if ((event->response_type & 0x7f) != self->m_xfixesEventBase + XCB_XFIXES_SELECTION_NOTIFY) {
            return;
        }
        const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
        if (notify->selection != self->m_compositorSelection) {
            return;
        }
        const bool canBlend =
            notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_NONE;
        if (canBlend != self->m_canBlend) {
            self->m_canBlend = canBlend;
            emit self->blendingChanged();
        }
    });
}

bool X11WindowStacking::reportsStackingChanges() const
{
    return X11RootEvents::instance() != nullptr;
}

void X11WindowStacking::watchStacking(const QList<QWindow *> &windows)
{
    X11RootEvents *events = X11RootEvents::instance();
    if (!events) {
        return;
    }
    QList<QPointer<QWindow>> wanted;
    for (QWindow *window : windows) {
        if (window) {
            wanted.append(window);
        }
    }
    // The same windows again (a refresh after an unrelated change): what is known about them still holds.
    if (m_structureSubscription && wanted == m_watched) {
        return;
    }
    m_watched = wanted;
    m_ancestors.clear();
    m_orderWhenRaised.clear();
    if (m_watched.isEmpty()) {
        if (m_structureSubscription) {
            events->unsubscribe(m_structureSubscription);
            m_structureSubscription = 0;
        }
        m_order.clear();
        m_check.stop();
        return;
    }
    if (!m_structureSubscription) {
        m_structureSubscription = events->subscribe(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                                    [this](const xcb_generic_event_t *event) { handleEvent(event); });
        loadStackingOrder();
    }
    m_check.start();
}

void X11WindowStacking::loadStackingOrder()
{
    X11RootEvents *events = X11RootEvents::instance();
    xcb_connection_t *c = events->connection();
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, events->root()), nullptr);
    QList<RootStackingOrder::Child> children;
    if (tree) {
        const xcb_window_t *windows = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        // All attribute requests go out before the first answer is read: one round trip, not one per window.
        QList<xcb_get_window_attributes_cookie_t> cookies;
        cookies.reserve(count);
        for (int i = 0; i < count; ++i) {
            cookies.append(xcb_get_window_attributes(c, windows[i]));
        }
        for (int i = 0; i < count; ++i) {
            xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(c, cookies.at(i), nullptr);
            if (attributes) {
                children.append(
                    {windows[i], attributes->map_state != XCB_MAP_STATE_UNMAPPED, attributes->override_redirect != 0});
            }
            std::free(attributes);
        }
        m_requests += 1 + count;
    }
    std::free(tree);
    m_order.reset(children);
}

void X11WindowStacking::handleEvent(const void *message)
{
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const xcb_window_t root = X11RootEvents::instance()->root();
    bool mayCover = false;
    switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_create_notify_event_t *>(event);
        if (e->parent == root) {
            m_order.created(e->window, e->override_redirect);
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        if (e->event == root) {
            m_order.destroyed(e->window);
        }
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_map_notify_event_t *>(event);
        if (e->event == root) {
            m_order.mapped(e->window, e->override_redirect);
            mayCover = true;
        }
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_unmap_notify_event_t *>(event);
        if (e->event == root) {
            m_order.unmapped(e->window);
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
        if (e->event == root && e->window != root) {
            m_order.configured(e->window, e->above_sibling);
            mayCover = true;
        }
        break;
    }
    case XCB_CIRCULATE_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_circulate_notify_event_t *>(event);
        if (e->event == root) {
            m_order.circulated(e->window, e->place == XCB_PLACE_ON_TOP);
            mayCover = true;
        }
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
        if (e->event == root) {
            m_order.reparented(e->window, e->parent == root, e->override_redirect);
            // One of ours may have been framed (or unframed) by the window manager.
            m_ancestors.clear();
            mayCover = true;
        }
        break;
    }
    default:
        break;
    }
    if (mayCover && !m_check.isActive()) {
        m_check.start();
    }
}

quint32 X11WindowStacking::topLevelAncestor(quint32 window)
{
    const auto known = m_ancestors.constFind(window);
    if (known != m_ancestors.constEnd()) {
        return known.value();
    }
    X11RootEvents *events = X11RootEvents::instance();
    xcb_connection_t *c = events->connection();
    // Walk up to the root: a window manager puts its frame (or several) between the root and the window.
    quint32 current = window;
    for (int depth = 0; depth < 8; ++depth) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, current), nullptr);
        ++m_requests;
        if (!tree) {
            return 0;
        }
        const quint32 parent = tree->parent;
        std::free(tree);
        if (parent == events->root() || parent == XCB_NONE) {
            m_ancestors.insert(window, current);
            return current;
        }
        current = parent;
    }
    return 0;
}

void X11WindowStacking::checkCovered()
{
    QSet<quint32> ours;
    for (const QPointer<QWindow> &window : std::as_const(m_watched)) {
        if (window && window->handle()) {
            if (const quint32 top = topLevelAncestor(static_cast<quint32>(window->winId()))) {
                ours.insert(top);
            }
        }
    }
    if (!m_order.covered(ours)) {
        return;
    }
    // A window the window manager keeps above ours anyway (a full-screen window in a higher layer) must not
    // start a raise, restack, raise loop: raise again only when the order differs from the last time.
    const QList<quint32> order = m_order.bottomToTop();
    if (order == m_orderWhenRaised) {
        return;
    }
    m_orderWhenRaised = order;
    emit stackingChanged();
}
