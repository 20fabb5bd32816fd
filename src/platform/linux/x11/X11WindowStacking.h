#pragma once

#include "platform/WindowStacking.h"
#include "platform/linux/x11/RootStackingOrder.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

// Window stacking on X11 through the EWMH hints the window manager understands; elsewhere through Qt alone.
//
// Nothing is polled. While windows are watched, the stacking order of the root's children is followed from the
// server's structure events (RootStackingOrder), and stackingChanged() is emitted only when a mapped window comes
// over one of them. Whether a compositing manager runs is read once and then followed through the selection it
// owns (XFixes), so canBlendWindows() costs no request.
class X11WindowStacking final : public WindowStacking {
    Q_OBJECT

public:
    explicit X11WindowStacking(QObject *parent = nullptr);
    ~X11WindowStacking() override;

    void keepAbove(QWindow *window) override;
    void raise(QWindow *window) override;
    void setInputTransparent(QWindow *window) override;
    bool ownWindowActive() const override;
    bool canBlendWindows() const override;
    bool reportsStackingChanges() const override;
    void watchStacking(const QList<QWindow *> &windows) override;

    // Empties the window's input shape on X11 (no-op elsewhere). Qt does this too, but only once, before the
    // window is mapped.
    static void clearInputShape(QWindow *window);

    // Requests sent to the server since the start (for tests and benchmarks).
    int serverRequests() const { return m_requests; }

private:
    void handleEvent(const void *event);
    void loadStackingOrder();
    void checkCovered();
    quint32 topLevelAncestor(quint32 window);
    void followCompositor() const;

    QList<QPointer<QWindow>> m_watched;
    QHash<quint32, quint32> m_ancestors; // watched window -> its child of the root (the window manager's frame)
    RootStackingOrder m_order;
    QList<quint32> m_orderWhenRaised;
    QTimer m_check;
    int m_structureSubscription = 0;
    mutable int m_compositorSubscription = 0;
    mutable bool m_blendKnown = false;
    mutable bool m_canBlend = true;
    mutable quint32 m_compositorSelection = 0;
    mutable quint8 m_xfixesEventBase = 0;
    mutable int m_requests = 0;
};
