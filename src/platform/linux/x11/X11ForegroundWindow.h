#pragma once

#include "platform/ForegroundWindowSource.h"

#include <QList>
#include <QTimer>

#include <xcb/xcb.h>

// The active window on X11, as the window manager announces it through EWMH (_NET_ACTIVE_WINDOW).
//
// Nothing is polled: the answer is kept until the server reports a change, that is another active window
// (a PropertyNotify on the root window) or a change of the active window itself (its state, frame, class or
// type, a move or resize, unmapping or destruction), each followed through Qt's event stream. A burst of such
// events (a window being dragged) becomes one changed() signal. Without an EWMH window manager there is no
// active window to report.
class X11ForegroundWindow final : public ForegroundWindowSource {
    Q_OBJECT

public:
    // Longest wait between the first event of a burst and the changed() signal.
    static constexpr int kCoalesceMs = 100;

    explicit X11ForegroundWindow(QObject *parent = nullptr);
    ~X11ForegroundWindow() override;

    std::optional<ForegroundWindow> foregroundWindow() const override;

    // The screen a window belongs to: the one it overlaps most, else the closest one (null when none).
    static QRect nearestScreen(const QRect &window, const QList<QRect> &screens);
    // The executable file name of a local process, empty when it cannot be read.
    static QString executableName(qint64 pid);
    // The process of the local client that created a window, asked of the X server (X Resource extension);
    // 0 when the server cannot tell (no extension, a remote client, a window that is gone).
    static qint64 clientProcessId(quint32 window);
    // How many times the server was asked (for tests and benchmarks).
    int serverQueries() const { return m_serverQueries; }

private:
    std::optional<ForegroundWindow> query() const;
    bool watch(quint32 window) const;
    void unwatch() const;
    void invalidate(bool notify);
    void handleEvent(const xcb_generic_event_t *event);

    bool m_available = false;
    int m_subscription = 0;
    mutable bool m_cacheValid = false;
    mutable std::optional<ForegroundWindow> m_cache;
    mutable quint32 m_watched = 0;
    mutable int m_serverQueries = 0;
    QTimer m_notify;
};
