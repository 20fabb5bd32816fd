/*
 * Owns a Wayland client connection of its own: open connects only when WAYLAND_DISPLAY is set and
 * does a first roundtrip, during which the registry listener installed in the constructor fills
 * m_globals. offers and bind look globals up by interface name; roundtrip and flush send queued
 * requests, and startDispatching hooks the display's fd into the Qt event loop so readEvents
 * dispatches incoming events. Every failing call goes through fail, which sets m_failed once,
 * disables the notifier and emits lost; from then on roundtrip, flush and startDispatching do
 * nothing.
 */
#include "platform/linux/wayland/WaylandConnection.h"

#include <QSocketNotifier>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>

#include <wayland-client.h>

std::unique_ptr<WaylandConnection> WaylandConnection::open()
{
    // libwayland falls back to "wayland-0" when the variable is unset; an X11 session must not reach a compositor
    // that merely happens to run.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return nullptr;
    }
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    // This roundtrip delivers the registry's global events, so m_globals is filled before open
    // returns.
    if (!connection->roundtrip()) {
        return nullptr;
    }
    return connection;
}

WaylandConnection::WaylandConnection(wl_display *display) : m_display(display)
{
    // Static because libwayland keeps the pointer for as long as the registry lives; the object
    // itself travels as the user data.
    static const wl_registry_listener listener = {&WaylandConnection::onGlobal, &WaylandConnection::onGlobalRemove};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &listener, this);
}

WaylandConnection::~WaylandConnection()
{
    // Deleted before the disconnect so the notifier never watches an fd that wl_display_disconnect
    // has closed.
    delete m_notifier;
    if (m_registry) {
        wl_registry_destroy(m_registry);
    }
    wl_display_disconnect(m_display);
}

void WaylandConnection::onGlobal(void *data, wl_registry *, quint32 name, const char *interface, quint32 version)
{
    static_cast<WaylandConnection *>(data)->m_globals.append(Global{name, QByteArray(interface), version});
}

void WaylandConnection::onGlobalRemove(void *data, wl_registry *, quint32 name)
{
    auto &globals = static_cast<WaylandConnection *>(data)->m_globals;
    // Removes by registry name; a name that is not listed leaves the list unchanged.
    globals.erase(std::remove_if(globals.begin(), globals.end(), [name](const Global &g) { return g.name == name; }),
                  globals.end());
}

bool WaylandConnection::offers(const char *interface) const
{
    return std::any_of(m_globals.cbegin(), m_globals.cend(),
                       [interface](const Global &g) { return g.interface == interface; });
}

void *WaylandConnection::bind(const wl_interface *interface, quint32 maxVersion)
{
    for (const Global &global : std::as_const(m_globals)) {
        if (global.interface == interface->name) {
            // The first global with that name is bound at the smallest of three versions:
            // compositor 4, maxVersion 1 and header version 3 give 1.
            const quint32 version = std::min({global.version, maxVersion, quint32(interface->version)});
            return wl_registry_bind(m_registry, global.name, interface, version);
        }
    }
    return nullptr;
}

bool WaylandConnection::roundtrip()
{
    if (m_failed || wl_display_roundtrip(m_display) < 0) {
        fail();
        return false;
    }
    return true;
}

bool WaylandConnection::flush()
{
    if (m_failed) {
        return false;
    }
    // A full socket (EAGAIN) is not a failure: the rest goes out with the next flush.
    if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
        fail();
        return false;
    }
    return true;
}

void WaylandConnection::startDispatching()
{
    if (m_notifier || m_failed) {
        return;
    }
    // Flushes after arming the notifier so requests queued before dispatching started reach the
    // compositor.
    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WaylandConnection::readEvents);
    flush();
}

void WaylandConnection::readEvents()
{
    // The sanctioned way for a second reader of one queue: announce the read, read, dispatch.
    while (wl_display_prepare_read(m_display) != 0) {
        if (wl_display_dispatch_pending(m_display) < 0) {
            fail();
            return;
        }
    }
    if (wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0) {
        fail();
        return;
    }
    // Event handlers may have queued requests; sending them here keeps them from waiting for some
    // later flush.
    flush();
}

void WaylandConnection::fail()
{
    // Only the first failure emits lost, however many calls run into it.
    if (m_failed) {
        return;
    }
    m_failed = true;
    if (m_notifier) {
        m_notifier->setEnabled(false);
    }
    emit lost();
}
