#include "platform/linux/x11/X11ForegroundWindow.h"

#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11RootEvents.h"
#include "platform/linux/x11/XcbSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QWindow>

#include <cstdlib>
#include <xcb/res.h>

namespace {

constexpr quint32 kWatchMask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// Screens in the server's pixels, which is what window geometry is measured in. Qt keeps a screen's top-left
// corner in both systems and scales only its size.
QList<QRect> nativeScreenRects()
{
    QList<QRect> rects;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        rects.append(
            QRect(logical.topLeft(), QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio))));
    }
    return rects;
}

ForegroundWindow bareDesktop()
{
    ForegroundWindow desktop;
    desktop.desktopOrShell = true;
    return desktop;
}

bool isQtWindow(quint32 window)
{
    const QWindowList windows = QGuiApplication::allWindows();
    for (const QWindow *candidate : windows) {
        if (candidate->handle() && static_cast<quint32>(candidate->winId()) == window) {
            return true;
        }
    }
    return false;
}

// WM_CLASS holds the instance and the class name, each ended by a zero byte.
QString windowClass(const QByteArray &wmClass)
{
    const QList<QByteArray> parts = wmClass.split('\0');
    if (parts.size() >= 2 && !parts.at(1).isEmpty()) {
        return QString::fromLocal8Bit(parts.at(1));
    }
    return parts.isEmpty() ? QString() : QString::fromLocal8Bit(parts.at(0));
}

qint64 squaredDistance(const QRect &a, const QRect &b)
{
    const qint64 dx = qMax(0, qMax(b.left() - a.right(), a.left() - b.right()));
    const qint64 dy = qMax(0, qMax(b.top() - a.bottom(), a.top() - b.bottom()));
    return dx * dx + dy * dy;
}

// WM_CLIENT_MACHINE may hold the short or the full name of the client's host.
bool isThisMachine(const QString &host)
{
    if (host.isEmpty()) {
        return true;
    }
    const QString local = QSysInfo::machineHostName();
    return host == local || host.section(QLatin1Char('.'), 0, 0) == local.section(QLatin1Char('.'), 0, 0);
}

} // namespace

X11ForegroundWindow::X11ForegroundWindow(QObject *parent) : ForegroundWindowSource(parent)
{
    m_notify.setSingleShot(true);
    m_notify.setInterval(kCoalesceMs);
    connect(&m_notify, &QTimer::timeout, this, &ForegroundWindowSource::changed);

    X11RootEvents *events = X11RootEvents::instance();
    if (!events || !Xcb::rootWindow()) {
        return;
    }
    m_available = true;
    // Changes of _NET_ACTIVE_WINDOW arrive as PropertyNotify on the root window; the events of the watched
    // window come through the same dispatcher.
    m_subscription = events->subscribe(XCB_EVENT_MASK_PROPERTY_CHANGE,
                                       [this](const xcb_generic_event_t *event) { handleEvent(event); });
}

X11ForegroundWindow::~X11ForegroundWindow()
{
    if (!m_available) {
        return;
    }
    if (X11RootEvents *events = X11RootEvents::instance()) {
        events->unsubscribe(m_subscription);
    }
    unwatch();
}

std::optional<ForegroundWindow> X11ForegroundWindow::foregroundWindow() const
{
    if (!m_available) {
        return std::nullopt;
    }
    if (!m_cacheValid) {
        m_cache = query();
    }
    if (!m_cache) {
        return std::nullopt;
    }
    ForegroundWindow window = *m_cache;
    window.screen = nearestScreen(window.frame, nativeScreenRects());
    return window;
}

std::optional<ForegroundWindow> X11ForegroundWindow::query() const
{
    xcb_connection_t *c = X11Connection::connection();
    const xcb_window_t root = Xcb::rootWindow();
    if (!c || !root) {
        return std::nullopt;
    }
    ++m_serverQueries;
    const QList<quint32> active =
        Xcb::PropertyRequest(root, Xcb::atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1).values();
    if (active.isEmpty()) {
        // A window manager that announces the active window but has none yet: the bare desktop, until the
        // property appears. Without one nothing will announce changes, so ask again next time.
        const QList<quint32> supported =
            Xcb::PropertyRequest(root, Xcb::atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024).values();
        m_cacheValid = supported.contains(Xcb::atom("_NET_ACTIVE_WINDOW"));
        return m_cacheValid ? std::optional<ForegroundWindow>(bareDesktop()) : std::nullopt;
    }
    const xcb_window_t window = active.first();
    if (window == XCB_WINDOW_NONE) {
        // No window has the focus: the bare desktop is in front.
        unwatch();
        m_cacheValid = true;
        return bareDesktop();
    }

    ForegroundWindow result;
    result.id = window;
    result.ownProcess = isQtWindow(window);
    // Events are selected before anything is read, so every later change is reported.
    const bool watched = !result.ownProcess && watch(window);

    auto attributesCookie = xcb_get_window_attributes(c, window);
    auto geometryCookie = xcb_get_geometry(c, window);
    auto positionCookie = xcb_translate_coordinates(c, window, root, 0, 0);
    Xcb::PropertyRequest extents(window, Xcb::atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    Xcb::PropertyRequest state(window, Xcb::atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32);
    Xcb::PropertyRequest type(window, Xcb::atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 16);
    Xcb::PropertyRequest pid(window, Xcb::atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 1);
    Xcb::PropertyRequest machine(window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 64);
    Xcb::PropertyRequest wmClass(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 64);
    Xcb::PropertyRequest netName(window, Xcb::atom("_NET_WM_NAME"), Xcb::atom("UTF8_STRING"), 256);
    Xcb::PropertyRequest name(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 256);

    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(c, attributesCookie, nullptr);
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, geometryCookie, nullptr);
    xcb_translate_coordinates_reply_t *position = xcb_translate_coordinates_reply(c, positionCookie, nullptr);
    const bool readable = attributes && geometry && position;
    if (readable) {
        result.visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        const int border = geometry->border_width;
        const QList<quint32> frame = extents.values();
        const int left = frame.size() == 4 ? static_cast<int>(frame.at(0)) : 0;
        const int right = frame.size() == 4 ? static_cast<int>(frame.at(1)) : 0;
        const int top = frame.size() == 4 ? static_cast<int>(frame.at(2)) : 0;
        const int bottom = frame.size() == 4 ? static_cast<int>(frame.at(3)) : 0;
        result.frameTop = frame.size() == 4 ? top : -1;
        result.frame = QRect(position->dst_x - border - left, position->dst_y - border - top,
                             geometry->width + 2 * border + left + right, geometry->height + 2 * border + top + bottom);
    }
    std::free(attributes);
    std::free(geometry);
    std::free(position);
    if (!readable) {
        // The window is gone. Window managers may leave its id as the active window when nothing else can take
        // the focus; then the bare desktop is in front until another window is activated, which is announced.
        unwatch();
        m_cacheValid = true;
        return bareDesktop();
    }

    const QList<quint32> states = state.values();
    result.minimized = states.contains(Xcb::atom("_NET_WM_STATE_HIDDEN"));
    const QList<quint32> types = type.values();
    result.desktopOrShell = types.contains(Xcb::atom("_NET_WM_WINDOW_TYPE_DESKTOP")) ||
                            types.contains(Xcb::atom("_NET_WM_WINDOW_TYPE_DOCK"));
    result.className = windowClass(wmClass.bytes());
    const QByteArray utf8Title = netName.bytes();
    result.title = utf8Title.isEmpty() ? QString::fromLocal8Bit(name.bytes()) : QString::fromUtf8(utf8Title);

    // A process id names a local process only when the window's client runs on this machine.
    const QList<quint32> pids = pid.values();
    if (isThisMachine(QString::fromLocal8Bit(machine.bytes())) && !pids.isEmpty() && pids.first() != 0) {
        result.processId = pids.first();
    } else if (pids.isEmpty()) {
        // Many older toolkits (Xt, Motif, Tk) set no process id: the server knows which client made the window.
        result.processId = clientProcessId(window);
    }
    if (result.processId != 0) {
        result.ownProcess = result.ownProcess || result.processId == QCoreApplication::applicationPid();
        result.processName = executableName(result.processId);
    }
    // Without a subscription no change would be reported, so such an answer is not kept.
    m_cacheValid = watched || result.ownProcess;
    return result;
}

bool X11ForegroundWindow::watch(quint32 window) const
{
    if (window == m_watched) {
        return true;
    }
    unwatch();
    xcb_connection_t *c = X11Connection::connection();
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    // A mask of this connection on the window means another part of this process listens to it; leave it be.
    const bool free = attributes && attributes->your_event_mask == 0;
    std::free(attributes);
    if (!free) {
        return false;
    }
    xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &kWatchMask);
    xcb_generic_error_t *error = xcb_request_check(c, cookie);
    const bool ok = error == nullptr;
    std::free(error);
    if (ok) {
        m_watched = window;
    }
    return ok;
}

void X11ForegroundWindow::unwatch() const
{
    if (!m_watched) {
        return;
    }
    if (xcb_connection_t *c = X11Connection::connection()) {
        // The window may be gone by now; the error of a checked request is dropped instead of reported.
        const quint32 none = 0;
        xcb_discard_reply(c, xcb_change_window_attributes_checked(c, m_watched, XCB_CW_EVENT_MASK, &none).sequence);
        xcb_flush(c);
    }
    m_watched = 0;
}

void X11ForegroundWindow::invalidate(bool notify)
{
    m_cacheValid = false;
    if (notify && !m_notify.isActive()) {
        m_notify.start();
    }
}

void X11ForegroundWindow::handleEvent(const xcb_generic_event_t *event)
{
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (property->window == Xcb::rootWindow()) {
            if (property->atom == Xcb::atom("_NET_ACTIVE_WINDOW")) {
                invalidate(true);
            }
        } else if (m_watched && property->window == m_watched) {
            // A new title changes nothing that decisions depend on; it is read again with the next change.
            const bool titleOnly = property->atom == XCB_ATOM_WM_NAME || property->atom == Xcb::atom("_NET_WM_NAME");
            invalidate(!titleOnly);
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_REPARENT_NOTIFY: {
        // These events share their layout up to the window they are reported on.
        const auto *structure = reinterpret_cast<const xcb_map_notify_event_t *>(event);
        if (m_watched && structure->event == m_watched) {
            invalidate(true);
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        if (m_watched && destroyed->event == m_watched) {
            m_watched = 0;
            invalidate(true);
        }
        break;
    }
    default:
        break;
    }
}

QRect X11ForegroundWindow::nearestScreen(const QRect &window, const QList<QRect> &screens)
{
    QRect best;
    qint64 bestArea = 0;
    for (const QRect &screen : screens) {
        const QRect overlap = screen.intersected(window);
        const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    if (bestArea > 0) {
        return best;
    }
    qint64 bestDistance = -1;
    for (const QRect &screen : screens) {
        const qint64 distance = squaredDistance(window, screen);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = screen;
        }
    }
    return best;
}

qint64 X11ForegroundWindow::clientProcessId(quint32 window)
{
    xcb_connection_t *c = X11Connection::connection();
    if (!c || !window) {
        return 0;
    }
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_res_id);
    if (!extension || !extension->present) {
        return 0;
    }
    xcb_res_client_id_spec_t asked;
    asked.client = window;
    asked.mask = XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID;
    xcb_res_query_client_ids_reply_t *reply =
        xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &asked), nullptr);
    if (!reply) {
        return 0;
    }
    qint64 processId = 0;
    for (xcb_res_client_id_value_iterator_t it = xcb_res_query_client_ids_ids_iterator(reply); it.rem;
         xcb_res_client_id_value_next(&it)) {
        // Only the process id was asked for, so every answer is one.
        if (it.data->length >= 4) {
            processId = *xcb_res_client_id_value_value(it.data);
            break;
        }
    }
    std::free(reply);
    return processId;
}

QString X11ForegroundWindow::executableName(qint64 pid)
{
    if (pid <= 0) {
        return {};
    }
    const QString base = QStringLiteral("/proc/%1/").arg(pid);
    // The executable's path; a file replaced since the start (an update) reads "name (deleted)".
    QString target = QFileInfo(base + QStringLiteral("exe")).symLinkTarget();
    if (target.endsWith(QLatin1String(" (deleted)"))) {
        target.chop(10);
    }
    if (!target.isEmpty()) {
        return QFileInfo(target).fileName();
    }
    // Another user's process hides its executable; its command name (at most 15 characters) is public.
    QFile comm(base + QStringLiteral("comm"));
    if (comm.open(QIODevice::ReadOnly)) {
        return QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    return {};
}
