/*
 * Keeps a blocking break window in control of the machine while hold() is in force. hold() adds
 * the enforcer to a process-wide list, covers each non-primary screen with a ScreenCover, hides
 * the taskbar and starts the timer. On each tick, reassert() raises the covers and window,
 * restores focus and grabs the keyboard through PlatformServices. Screen changes resync the covers
 * while holding. release() undoes each step and hands the keyboard to the newest remaining holder,
 * or releases it when none is left. The destructor calls release(), so a deleted enforcer never
 * stays in the list.
 */
#include "ui/breaks/BreakEnforcer.h"

#include "platform/PlatformServices.h"
#include "ui/breaks/ScreenCover.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Holding enforcers, oldest first; the newest one holds the keyboard.
QList<BreakEnforcer *> &holders()
{
    // The list is shared by every enforcer in the process; entries are added in hold() and removed
    // only in release().
    static QList<BreakEnforcer *> list;
    return list;
}

// Whether the widget is the window or one of the dialogs it opened (they are windows of their own).
bool opensFrom(const QWidget *widget, const QWidget *window)
{
    // Walks up the parent chain, so a dialog opened from the break counts, but one parented to
    // some other window does not.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == window) {
            return true;
        }
    }
    return false;
}

} // namespace

BreakEnforcer::BreakEnforcer(QWidget *breakWindow, PlatformServices *platform, qreal coverOpacity)
    : QObject(breakWindow), m_window(breakWindow), m_platform(platform), m_coverOpacity(coverOpacity),
      m_timer(new QTimer(this))
{
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &BreakEnforcer::reassert);
}

BreakEnforcer::~BreakEnforcer()
{
    release();
}

int BreakEnforcer::holdingCount()
{
    return static_cast<int>(holders().size());
}

void BreakEnforcer::hold()
{
    // Without this guard a second hold() would add the enforcer to the list twice and connect the
    // screen signals again.
    if (m_holding) {
        return;
    }
    m_holding = true;
    holders().append(this);
    syncScreenCovers();
    // These connections last only while holding; release() removes them all at once.
    connect(qApp, &QGuiApplication::screenAdded, this, [this] { syncScreenCovers(); });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this] { syncScreenCovers(); });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen *screen) {
        // take() removes the entry, so the deferred sync cannot touch the deleted cover again.
        delete m_covers.take(screen);
        // The list of screens is settled once control returns to the event loop.
        QTimer::singleShot(0, this, [this] { syncScreenCovers(); });
    });
    if (m_platform && m_platform->taskbar) {
        m_platform->taskbar->setTaskbarVisible(false);
    }
    // The keyboard is not grabbed here: grabKeyboard() needs a visible window with a native
    // handle, so the first grab comes from a later reassert().
    m_timer->start();
}

void BreakEnforcer::release()
{
    if (!m_holding) {
        return;
    }
    m_holding = false;
    m_timer->stop();
    // Removes every connection from qApp to this object, including the three lambdas made in
    // hold().
    disconnect(qApp, nullptr, this, nullptr);
    if (m_platform && m_platform->taskbar) {
        m_platform->taskbar->setTaskbarVisible(true);
    }
    // The enforcer leaves the list before the emptiness check. For example, A holds, then B; when
    // B releases, A grabs the keyboard back, and when A releases, the blocker lets the keyboard
    // go.
    holders().removeAll(this);
    if (holders().isEmpty()) {
        if (m_platform && m_platform->keyboardBlocker) {
            m_platform->keyboardBlocker->release();
        }
    } else {
        holders().constLast()->grabKeyboard();
    }
    // Covers are deleted after the keyboard has been handed on.
    qDeleteAll(m_covers);
    m_covers.clear();
}

void BreakEnforcer::syncScreenCovers()
{
    if (!m_holding) {
        return;
    }
    QScreen *primary = QGuiApplication::primaryScreen();
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Removes covers on screens that are gone and on the screen that has become primary, since the
    // break window itself covers that one.
    for (auto it = m_covers.begin(); it != m_covers.end();) {
        if (it.key() == primary || !screens.contains(it.key())) {
            delete it.value();
            it = m_covers.erase(it);
        } else {
            ++it;
        }
    }
    for (QScreen *screen : screens) {
        if (screen != primary && !m_covers.contains(screen)) {
            auto *cover = new ScreenCover(screen, m_coverOpacity);
            m_covers.insert(screen, cover);
            cover->show();
        }
    }
    // The break itself covers the primary screen, wherever that is now.
    if (primary && !primary->geometry().isNull() && m_window->screen() != primary) {
        m_window->setScreen(primary);
        m_window->setGeometry(primary->geometry());
    }
}

void BreakEnforcer::grabKeyboard()
{
    // Only the newest holder grabs, and only once its window is visible and has a native handle;
    // in every other case it returns without doing anything.
    if (!m_platform || !m_platform->keyboardBlocker || holders().isEmpty() || holders().constLast() != this ||
        !m_window->isVisible() || !m_window->windowHandle()) {
        return;
    }
    m_platform->keyboardBlocker->grab(m_window->windowHandle());
}

void BreakEnforcer::reassert()
{
    if (!m_holding) {
        return;
    }
    // Without a stacking service only Qt's own raise() is used.
    WindowStacking *stacking = m_platform ? m_platform->stacking.get() : nullptr;
    if (m_platform && m_platform->taskbar) {
        m_platform->taskbar->setTaskbarVisible(false);
    }
    for (ScreenCover *cover : std::as_const(m_covers)) {
        cover->raise();
        if (stacking && cover->windowHandle()) {
            stacking->raise(cover->windowHandle());
        }
    }
    m_window->raise();
    // Until the window is shown natively, a tick only hides the taskbar and raises the covers and
    // the window.
    if (!m_window->isVisible() || !m_window->windowHandle()) {
        return;
    }
    if (stacking) {
        stacking->keepAbove(m_window->windowHandle());
        stacking->raise(m_window->windowHandle());
    }
    // A prompt the break has open (the password, its warning) sits above it and keeps the focus while open.
    QWidget *target = m_window;
    QWidget *modal = QApplication::activeModalWidget();
    // A modal window opened from some other window is not given focus; the break takes the focus
    // back from it.
    if (modal && modal != m_window && opensFrom(modal, m_window)) {
        target = modal;
        target->raise();
    }
    // The window is activated only when another window is active, not again on every tick.
    if (QApplication::activeWindow() != target) {
        target->activateWindow();
    }
    grabKeyboard();
}
