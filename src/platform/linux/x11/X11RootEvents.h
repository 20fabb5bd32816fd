#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <functional>

#include <xcb/xcb.h>

// One native event filter on Qt's X connection for the events that concern the root window, shared by the X11
// services: the structure events of its children (windows created, mapped, restacked, ...) and extension events
// such as a selection owner change. Each service subscribes with the event mask it needs on the root; the mask
// the connection selects there is the union of the subscriptions plus whatever was selected before, and a bit
// goes away again when the last service that asked for it unsubscribes.
class X11RootEvents final : public QAbstractNativeEventFilter {
public:
    using Handler = std::function<void(const xcb_generic_event_t *event)>;

    // The dispatcher of Qt's X connection; null when the program does not run on X11.
    static X11RootEvents *instance();

    // The handler sees every event from then on (it picks what it needs by type); the root's event mask gains
    // `rootEventMask`. Returns an id for unsubscribe().
    int subscribe(quint32 rootEventMask, Handler handler);
    void unsubscribe(int id);

    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    X11RootEvents(xcb_connection_t *connection, xcb_window_t root);
    void selectMask();

    struct Subscription {
        quint32 mask = 0;
        Handler handler;
    };

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    QHash<int, Subscription> m_subscriptions;
    int m_nextId = 1;
    // The bits this dispatcher added to the root's mask (others had them selected already, or not).
    quint32 m_addedBits = 0;
};
