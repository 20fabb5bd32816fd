/*
 * Decides, every 100 ms while the hover setting is on, whether the toolbar shows over the title
 * bar of the window in front. apply creates the toolbar on first use, wires its two buttons to
 * actionRequested and starts the check timer. check reads the cursor and the foreground window,
 * then shows, moves or hides the toolbar. m_inZoneSince times how long the cursor has stayed in
 * the title zone.
 */
#include "app/runtime/MagicToolbarControl.h"

#include "app/runtime/AutoFilterControl.h"
#include "platform/ForegroundWindowSource.h"
#include "state/AppState.h"
#include "ui/magic/MagicToolbar.h"

#include <QCursor>
#include <QTimer>

MagicToolbarControl::MagicToolbarControl(AppState &state, ForegroundWindowSource &foreground, QObject *parent)
    : QObject(parent), m_state(state), m_foreground(foreground), m_cursor([] { return QCursor::pos(); }),
      m_timer(new QTimer(this))
{
    m_timer->setInterval(kCheckMs);
    connect(m_timer, &QTimer::timeout, this, &MagicToolbarControl::check);
}

MagicToolbarControl::~MagicToolbarControl()
{
    // The toolbar is created without a parent, so it is deleted here.
    delete m_toolbar;
}

void MagicToolbarControl::apply()
{
    if (!m_state.magicWindowEnabled() || !m_state.magicToolbarShowOnHover()) {
        m_timer->stop();
        hide();
        return;
    }
    // Created on first use only. Later calls keep the same widget and its connections, so the
    // buttons are never connected twice.
    if (!m_toolbar) {
        m_toolbar = new MagicToolbar;
        connect(m_toolbar, &MagicToolbar::darkRequested, this,
                [this] { emit actionRequested(AppAction{AppAction::Kind::MagicDarkMode}); });
        connect(m_toolbar, &MagicToolbar::grayRequested, this,
                [this] { emit actionRequested(AppAction{AppAction::Kind::MagicGrayMode}); });
    }
    m_toolbar->setColor(m_state.magicToolbarColor());
    if (!m_timer->isActive()) {
        m_timer->start();
    }
    // Checks at once, so a change of settings shows or hides the toolbar without waiting for the
    // next tick.
    check();
}

void MagicToolbarControl::hide()
{
    // Invalidating the dwell timer makes the delay start over the next time the cursor enters a
    // title zone.
    m_inZoneSince.invalidate();
    if (m_toolbar && m_toolbar->isVisible()) {
        m_toolbar->hide();
    }
}

void MagicToolbarControl::check()
{
    if (!m_toolbar || !m_state.magicWindowEnabled() || !m_state.magicToolbarShowOnHover()) {
        hide();
        return;
    }
    const QPoint cursor = m_cursor();
    // Over the toolbar itself the cursor is still on the title bar it belongs to.
    if (m_toolbar->isVisible() && m_toolbar->frameGeometry().contains(cursor)) {
        return;
    }
    const std::optional<ForegroundWindow> window = m_foreground.foregroundWindow();
    if (!window || !window->visible || window->minimized || window->desktopOrShell || window->ownProcess ||
        AutoFilterControl::looksFullScreen(window)) {
        hide();
        return;
    }
    const QRect zone = MagicToolbar::titleZone(window->frame, window->frameTop);
    if (!zone.contains(cursor)) {
        hide();
        return;
    }
    // The dwell starts on the first check that finds the cursor in the zone, and any hide resets
    // it. With a 500 ms delay, the toolbar shows on the first check at least half a second after
    // that.
    if (!m_inZoneSince.isValid()) {
        m_inZoneSince.start();
    }
    if (m_inZoneSince.elapsed() < m_state.magicToolbarDelayMs()) {
        return;
    }
    const QPoint position = MagicToolbar::position(
        window->frame, MagicToolbar::placementFor(m_state.magicToolbarPlacement()), m_state.magicToolbarOffset());
    // Moves the toolbar only when the computed place differs, so it is not moved on every tick
    // while the window stays still.
    if (m_toolbar->pos() != position) {
        m_toolbar->move(position);
    }
    if (!m_toolbar->isVisible()) {
        m_toolbar->show();
        m_toolbar->raise();
    }
}
