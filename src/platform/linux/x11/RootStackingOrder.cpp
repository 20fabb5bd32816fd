#include "platform/linux/x11/RootStackingOrder.h"

void RootStackingOrder::reset(const QList<Child> &bottomToTop)
{
    m_children = bottomToTop;
}

qsizetype RootStackingOrder::indexOf(quint32 window) const
{
    for (qsizetype i = 0; i < m_children.size(); ++i) {
        if (m_children.at(i).window == window) {
            return i;
        }
    }
    return -1;
}

void RootStackingOrder::created(quint32 window, bool overrideRedirect)
{
    // A new window starts unmapped on top of its siblings.
    destroyed(window);
    m_children.append({window, false, overrideRedirect});
}

void RootStackingOrder::destroyed(quint32 window)
{
    const qsizetype index = indexOf(window);
    if (index >= 0) {
        m_children.removeAt(index);
    }
}

void RootStackingOrder::mapped(quint32 window, bool overrideRedirect)
{
    const qsizetype index = indexOf(window);
    if (index < 0) {
        // Missed its creation (it existed before the list was read): it is on top of its siblings then.
        m_children.append({window, true, overrideRedirect});
        return;
    }
    m_children[index].mapped = true;
    m_children[index].overrideRedirect = overrideRedirect;
}

void RootStackingOrder::unmapped(quint32 window)
{
    const qsizetype index = indexOf(window);
    if (index >= 0) {
        m_children[index].mapped = false;
    }
}

void RootStackingOrder::configured(quint32 window, quint32 aboveSibling)
{
    const qsizetype index = indexOf(window);
    if (index < 0) {
        return;
    }
    const Child child = m_children.takeAt(index);
    const qsizetype sibling = aboveSibling ? indexOf(aboveSibling) : -1;
    // An unknown sibling means the list went out of step; the window is then most likely on top.
    if (aboveSibling && sibling < 0) {
        m_children.append(child);
    } else {
        m_children.insert(sibling + 1, child);
    }
}

void RootStackingOrder::circulated(quint32 window, bool onTop)
{
    const qsizetype index = indexOf(window);
    if (index < 0) {
        return;
    }
    const Child child = m_children.takeAt(index);
    if (onTop) {
        m_children.append(child);
    } else {
        m_children.prepend(child);
    }
}

void RootStackingOrder::reparented(quint32 window, bool toRoot, bool overrideRedirect)
{
    if (toRoot) {
        created(window, overrideRedirect);
    } else {
        destroyed(window);
    }
}

bool RootStackingOrder::covered(const QSet<quint32> &ours) const
{
    // Every overlay must lie above everything else, so the lowest of them decides.
    qsizetype lowest = -1;
    for (qsizetype i = 0; i < m_children.size() && lowest < 0; ++i) {
        if (ours.contains(m_children.at(i).window)) {
            lowest = i;
        }
    }
    if (lowest < 0) {
        return false;
    }
    for (qsizetype i = lowest + 1; i < m_children.size(); ++i) {
        const Child &child = m_children.at(i);
        if (child.mapped && !child.overrideRedirect && !ours.contains(child.window)) {
            return true;
        }
    }
    return false;
}

QList<quint32> RootStackingOrder::bottomToTop() const
{
    QList<quint32> windows;
    windows.reserve(m_children.size());
    for (const Child &child : m_children) {
        windows.append(child.window);
    }
    return windows;
}
