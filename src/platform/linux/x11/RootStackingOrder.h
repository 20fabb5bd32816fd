#pragma once

#include <QList>
#include <QSet>
#include <QtGlobal>

// The stacking order of the root window's children, kept up to date from the structure events the X server
// reports for them (create, destroy, map, unmap, configure, circulate, reparent), so that whether something lies
// above the program's overlays is known without asking the server. Window ids are plain numbers here, so the
// bookkeeping is tested without an X server.
class RootStackingOrder {
public:
    struct Child {
        quint32 window = 0;
        bool mapped = false;
        // Override-redirect windows (menus, tooltips, drag icons) are placed by their owners, never by the window
        // manager; raising over them is impossible, so they never count as covering the overlays.
        bool overrideRedirect = false;
    };

    // Starts over from the server's list, bottom to top.
    void reset(const QList<Child> &bottomToTop);
    void clear() { m_children.clear(); }
    bool isEmpty() const { return m_children.isEmpty(); }

    void created(quint32 window, bool overrideRedirect);
    void destroyed(quint32 window);
    void mapped(quint32 window, bool overrideRedirect);
    void unmapped(quint32 window);
    // The window now lies directly above `aboveSibling`, or at the bottom when that is 0.
    void configured(quint32 window, quint32 aboveSibling);
    void circulated(quint32 window, bool onTop);
    // A window moved under another parent (`toRoot` false) or became a child of the root (`toRoot` true).
    void reparented(quint32 window, bool toRoot, bool overrideRedirect);

    // Whether a mapped window that is none of `ours` and not override-redirect lies above the lowest of `ours`.
    // False when none of `ours` is a known child.
    bool covered(const QSet<quint32> &ours) const;
    QList<quint32> bottomToTop() const;

private:
    qsizetype indexOf(quint32 window) const;

    QList<Child> m_children; // bottom to top
};
