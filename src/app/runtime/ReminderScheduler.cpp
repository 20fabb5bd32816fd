#include "app/runtime/ReminderScheduler.h"

#include "app/runtime/BreakReminders.h"
#include "app/runtime/RelaxInterval.h"
#include "app/runtime/ReminderHold.h"
#include "platform/PlatformServices.h"
#include "platform/UnavailableServices.h"
#include "state/AppState.h"
#include "state/AutoPause.h"
#include "state/Clock.h"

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
      m_handlers(new BreakReminders(state, platform, autoPause, m_relaxTimer, this)),
      m_hold(new ReminderHold(state, *platform.quiet, this))
{
    // Coarse timers may drift by 5% of their interval, a full minute on a 20-minute break.
    m_breakTimer->setTimerType(Qt::PreciseTimer);
    m_relaxTimer->setTimerType(Qt::PreciseTimer);
    m_exerciseTimer->setInterval(kExerciseCheckMs);
    connect(m_breakTimer, &QTimer::timeout, this, &ReminderScheduler::breakDue);
    connect(m_relaxTimer, &QTimer::timeout, this, &ReminderScheduler::relaxDue);
    m_handlers->setExerciseGate([this] { return exerciseMayShow(); });
    connect(m_hold, &ReminderHold::released, this, &ReminderScheduler::showReleased);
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

qint64 ReminderScheduler::nextBreakInMs() const
{
    qint64 next = -1;
    const auto consider = [&next](const QTimer *timer) {
        if (timer->isActive()) {
            const qint64 remaining = qMax(0, timer->remainingTime());
            next = next < 0 ? remaining : qMin(next, remaining);
        }
    };
    consider(m_breakTimer);
    // A relax reminder that shows nothing is no break.
    if (m_state.relaxNotificationMode() != QLatin1String("none")) {
        consider(m_relaxTimer);
    }
    return next;
}

void ReminderScheduler::breakDue()
{
    if (!m_hold->deferIfHolding(ReminderHold::Reminder::Break)) {
        m_handlers->showBreakReminder();
    }
}

void ReminderScheduler::relaxDue()
{
    // A relax reminder that shows nothing has nothing to wait for.
    const bool showsSomething = m_state.relaxNotificationMode() != QLatin1String("none");
    if (!showsSomething || !m_hold->deferIfHolding(ReminderHold::Reminder::Relax)) {
        m_handlers->showRelaxReminder();
    }
}

bool ReminderScheduler::exerciseMayShow()
{
    if (m_autoPause.isUserPaused()) {
        m_exerciseOwedOn = m_state.clock().today();
        return false;
    }
    return !m_hold->deferIfHolding(ReminderHold::Reminder::Exercise);
}

void ReminderScheduler::showReleased()
{
    // One at a time, the longer rest first. A reminder's window runs its own event loop: if another call begins
    // meanwhile, what has not come yet waits for its end.
    const bool relaxShown = m_hold->takeWaiting(ReminderHold::Reminder::Relax) && showWaitingRelax();
    if (m_hold->holding()) {
        return;
    }
    if (m_hold->takeWaiting(ReminderHold::Reminder::Break)) {
        showWaitingBreak(relaxShown);
    }
    if (m_hold->holding()) {
        return;
    }
    if (m_hold->takeWaiting(ReminderHold::Reminder::Exercise)) {
        showWaitingExercise();
    }
}

bool ReminderScheduler::showWaitingRelax()
{
    // What waited through a call comes only if it still would: not while paused, nor once switched off.
    if (!m_state.protectionEnabled() || m_autoPause.isPaused() || !m_relaxTimer->isActive() ||
        !m_state.relaxEyesReminderEnabled() || m_state.relaxNotificationMode() == QLatin1String("none") ||
        m_handlers->reminderActive()) {
        return false;
    }
    m_handlers->showRelaxReminder();
    // The next rest is counted from this one, also after a notice that does not restart the cycle itself.
    if (m_relaxTimer->isActive()) {
        m_handlers->forgetResumedRest();
        m_relaxTimer->start(RelaxInterval::milliseconds(m_state));
    }
    return true;
}

void ReminderScheduler::showWaitingBreak(bool coveredByRelax)
{
    if (!m_state.protectionEnabled() || m_autoPause.isPaused() || !m_breakTimer->isActive()) {
        return;
    }
    // A relax break that came instead is the longer rest: the 20-20-20 notice is not shown as well.
    if (!coveredByRelax) {
        m_handlers->showBreakReminder();
    }
    // Counted from now, or the timer's old schedule would bring the notice again minutes later.
    if (m_breakTimer->isActive()) {
        m_breakTimer->start(kBreakIntervalMs);
    }
}

void ReminderScheduler::showWaitingExercise()
{
    if (!m_state.exerciseReminderEnabled()) {
        return;
    }
    if (m_autoPause.isUserPaused()) {
        m_exerciseOwedOn = m_state.clock().today();
        return;
    }
    m_handlers->showExerciseReminder();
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

    // The setting that holds reminders during calls may have changed.
    m_hold->reconsider();

    if (m_state.exerciseReminderEnabled()) {
        if (m_exerciseOwedOn.isValid() && m_exerciseOwedOn != m_state.clock().today()) {
            m_exerciseOwedOn = QDate(); // a day's reminder never comes on another day
        }
        if (m_exerciseOwedOn.isValid() && !m_autoPause.isUserPaused()) {
            // Today's exercise reminder fell in the user's pause: it comes now that the pause is over, from the
            // event loop (this runs inside a change of the settings).
            m_exerciseOwedOn = QDate();
            QTimer::singleShot(0, this, [this] {
                if (exerciseMayShow()) {
                    m_handlers->showExerciseReminder();
                }
            });
        }
        if (!m_exerciseTimer->isActive()) {
            m_exerciseTimer->start();
        }
        if (!m_checksDeferred) {
            m_handlers->checkExerciseReminder();
        }
    } else {
        m_exerciseTimer->stop();
        m_exerciseOwedOn = QDate();
    }
}
