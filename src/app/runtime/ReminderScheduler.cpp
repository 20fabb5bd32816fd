#include "app/runtime/ReminderScheduler.h"

#include "app/runtime/BreakReminders.h"
#include "app/runtime/RelaxInterval.h"
#include "platform/UnavailableServices.h"
#include "state/AppState.h"
#include "state/AutoPause.h"

#include <QTimer>

namespace {

PlatformServices &standInServices()
{
    static PlatformServices services = [] {
        PlatformServices filled;
        Unavailable::fillMissing(filled);
        return filled;
    }();
    return services;
}

// Starts the timer unless it already runs with this interval.
void ensureRunning(QTimer *timer, int intervalMs)
{
    if (!timer->isActive() || timer->interval() != intervalMs) {
        timer->start(intervalMs);
    }
}

} // namespace

ReminderScheduler::ReminderScheduler(AppState &state, const AutoPause &autoPause, QObject *parent)
    : ReminderScheduler(state, standInServices(), autoPause, parent)
{}

ReminderScheduler::ReminderScheduler(AppState &state, PlatformServices &platform, const AutoPause &autoPause,
                                     QObject *parent)
    : QObject(parent), m_state(state), m_autoPause(autoPause), m_breakTimer(new QTimer(this)),
      m_relaxTimer(new QTimer(this)), m_exerciseTimer(new QTimer(this)),
      m_handlers(new BreakReminders(state, platform, autoPause, m_relaxTimer, this))
{
    // Coarse timers may drift by 5% of their interval, a full minute on a 20-minute break.
    m_breakTimer->setTimerType(Qt::PreciseTimer);
    m_relaxTimer->setTimerType(Qt::PreciseTimer);
    m_exerciseTimer->setInterval(kExerciseCheckMs);
    connect(m_breakTimer, &QTimer::timeout, m_handlers, &BreakReminders::showBreakReminder);
    connect(m_relaxTimer, &QTimer::timeout, m_handlers, &BreakReminders::showRelaxReminder);
    connect(m_exerciseTimer, &QTimer::timeout, m_handlers, &BreakReminders::checkExerciseReminder);
    connect(m_handlers, &BreakReminders::rearmRequested, this, &ReminderScheduler::applyTimers);
}

void ReminderScheduler::deferChecksToEventLoop()
{
    if (m_checksDeferred) {
        return;
    }
    m_checksDeferred = true;
    QTimer::singleShot(0, this, [this] {
        m_checksDeferred = false;
        m_handlers->checkExerciseReminder();
    });
}

void ReminderScheduler::stopRelaxTimer()
{
    m_relaxTimer->stop();
    m_handlers->forgetResumedRest();
}

void ReminderScheduler::applyTimers()
{
    // The idle pause switched off while it holds the relax timer: the timer is armed again right away.
    if (m_handlers->relaxIdlePaused() && m_state.relaxPauseOnIdleMinutes() <= 0) {
        m_handlers->leaveIdlePause();
    }

    if (!m_state.protectionEnabled() || m_autoPause.isPaused()) {
        m_breakTimer->stop();
        stopRelaxTimer();
    } else {
        if (m_state.breakReminderEnabled()) {
            ensureRunning(m_breakTimer, kBreakIntervalMs);
        } else {
            m_breakTimer->stop();
        }
        if (!m_state.relaxEyesReminderEnabled()) {
            stopRelaxTimer();
        } else if (!m_handlers->relaxIdlePaused() && !m_handlers->keepsResumedRest()) {
            // Idle time does not count toward a break: an idle-paused timer stays stopped until input resumes,
            // and a timer resumed with the rest of its cycle keeps that rest while the cycle is unchanged.
            m_handlers->forgetResumedRest();
            ensureRunning(m_relaxTimer, RelaxInterval::milliseconds(m_state));
        }
    }

    if (m_state.exerciseReminderEnabled()) {
        if (!m_exerciseTimer->isActive()) {
            m_exerciseTimer->start();
        }
        if (!m_checksDeferred) {
            m_handlers->checkExerciseReminder();
        }
    } else {
        m_exerciseTimer->stop();
    }
}
