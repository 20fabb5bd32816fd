/*
 * Drives the mini floating window from the settings and the relax timer. apply shows or hides the
 * window and starts or stops a one-second tick. Each tick's refresh passes the window the relax
 * timer's remaining time and the full cycle from RelaxInterval.
 */
#include "app/runtime/MiniWindowControl.h"

#include "app/runtime/RelaxInterval.h"
#include "state/AppState.h"
#include "ui/mini/MiniFloatingWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

MiniWindowControl::MiniWindowControl(AppState &state, const QTimer &relaxTimer, QObject *parent)
    : QObject(parent), m_state(state), m_relaxTimer(relaxTimer), m_tick(new QTimer(this))
{
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this, &MiniWindowControl::refresh);
}

MiniWindowControl::~MiniWindowControl()
{
    // The window is created without a parent, so this object deletes it.
    delete m_window;
}

void MiniWindowControl::apply()
{
    if (!m_state.miniFloatingWindowEnabled() || !m_state.relaxEyesReminderEnabled()) {
        m_tick->stop();
        if (m_window) {
            m_window->hide();
        }
        return;
    }
    if (!m_window) {
        m_window = new MiniFloatingWindow;
    }
    m_window->setProgressStyle(m_state.miniFloatingWindowStyle() == QLatin1String("progress"));
    // The percentage setting becomes Qt's 0 to 1 opacity, so 80 gives 0.8. With auto-translucency
    // off, the window is fully opaque.
    m_window->setWindowOpacity(m_state.miniFloatingAutoTranslucent() ? m_state.miniFloatingTransparencyPercent() / 100.0
                                                                     : 1.0);
    refresh();
    // The window is placed again on every apply, which picks up a change in the primary screen's
    // available area. Without a primary screen it keeps its position.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        m_window->move(MiniFloatingWindow::cornerOf(screen->availableGeometry()));
    }
    if (!m_window->isVisible()) {
        m_window->show();
        m_window->raise();
    }
    m_tick->start();
}

void MiniWindowControl::refresh()
{
    if (!m_window) {
        return;
    }
    // A stopped relax timer shows zero remaining time instead of a stale value.
    const qint64 remaining = m_relaxTimer.isActive() ? m_relaxTimer.remainingTime() : 0;
    m_window->setRemaining(remaining, RelaxInterval::milliseconds(m_state));
}
