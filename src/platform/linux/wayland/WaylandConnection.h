#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <memory>

class QSocketNotifier;
struct wl_display;
struct wl_interface;
struct wl_registry;

// A Wayland connection of the program's own, beside Qt's (which may not exist: the program may draw through
// Xwayland), for the protocols Qt does not speak. It lists the compositor's globals, binds them, and once
// dispatching is started reads its events from the event loop.
class WaylandConnection : public QObject {
    Q_OBJECT

public:
    struct Global {
        quint32 name = 0;
        QByteArray interface;
        quint32 version = 0;
    };

    // Connects to the compositor that WAYLAND_DISPLAY names (never to a guessed default) and reads its globals;
    // nothing when the variable is unset or nobody answers.
    static std::unique_ptr<WaylandConnection> open();
    ~WaylandConnection() override;

    const QList<Global> &globals() const { return m_globals; }
    bool offers(const char *interface) const;
    // Binds the global at the lower of its version and `maxVersion`; nullptr when the compositor lacks it.
    void *bind(const wl_interface *interface, quint32 maxVersion);
    // Sends what is queued and waits for the compositor to handle it; false once the connection has failed.
    bool roundtrip();
    bool flush();
    // From now on events are read whenever the compositor sends some (needs the event loop's dispatcher).
    void startDispatching();
    bool failed() const { return m_failed; }
    wl_display *display() const { return m_display; }

signals:
    // The compositor went away or ended the connection; every proxy of it is useless now.
    void lost();

private:
    explicit WaylandConnection(wl_display *display);
    void readEvents();
    void fail();

    static void onGlobal(void *data, wl_registry *registry, quint32 name, const char *interface, quint32 version);
    static void onGlobalRemove(void *data, wl_registry *registry, quint32 name);

    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    QList<Global> m_globals;
    QSocketNotifier *m_notifier = nullptr;
    bool m_failed = false;
};
