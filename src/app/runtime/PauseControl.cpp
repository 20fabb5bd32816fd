/*
 * Turns the stored pause end into the shared user pause. apply either holds the pause and arms a
 * single-shot timer that calls apply again, or lifts the pause and queues a clear of the expired
 * stored value.
 */
#include "app/runtime/PauseControl.h"

#include "state/AppState.h"
#include "state/AutoPause.h"
#include "state/Clock.h"
#include "state/PauseTimes.h"

#include <QTimer>
#include <algorithm>

PauseControl::PauseControl(AppState &state, AutoPause &pause, Clock &clock, QObject *parent)
    : QObject(parent), m_state(state), m_pause(pause), m_clock(clock), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &PauseControl::apply);
}

void PauseControl::apply()
{
    const QString stored = m_state.pausedUntil();
    const QDateTime now = m_clock.now();
    if (PauseTimes::holds(stored, now)) {
        m_end = PauseTimes::fromStored(stored);
        m_pause.setUserPaused(true);
        // Waits until the end, but at most a minute and at least 1 ms. An end 10 minutes away
        // wakes after 60000 ms and reads the end again; an end already due wakes after 1 ms.
        m_timer->start(int(std::clamp<qint64>(now.msecsTo(m_end), 1, kLongestWaitMs)));
        return;
    }
    m_end = QDateTime();
    m_timer->stop();
    m_pause.setUserPaused(false);
    // m_clearQueued stops several calls within one turn of the event loop from queuing more than
    // one clear.
    if (!stored.isEmpty() && !m_clearQueued) {
        m_clearQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_clearQueued = false;
            // Only if nothing asked for a new pause meanwhile.
            if (!PauseTimes::holds(m_state.pausedUntil(), m_clock.now())) {
                m_state.setPausedUntil(QString());
            }
        });
    }
}
