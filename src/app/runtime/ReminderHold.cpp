/*
 * Tracks which reminder kinds wait, in a bit set, and when they may come. deferIfHolding sets a
 * kind's bit while holding. reconsider, run on each quiet change, arms the single-shot release
 * timer. release emits released only when something waits and the hold has ended, and the owner
 * clears each bit with takeWaiting.
 */
#include "app/runtime/ReminderHold.h"

#include "platform/QuietSignals.h"
#include "state/AppState.h"

#include <QTimer>

namespace {

unsigned bitOf(ReminderHold::Reminder reminder)
{
    // Relax, Break and Exercise map to bits 1, 2 and 4, so a kind deferred twice still sets only
    // one bit.
    return 1U << static_cast<unsigned>(reminder);
}

} // namespace

ReminderHold::ReminderHold(const AppState &state, QuietSignals &quiet, QObject *parent)
    : QObject(parent), m_state(state), m_quiet(quiet), m_releaseTimer(new QTimer(this))
{
    m_releaseTimer->setSingleShot(true);
    connect(m_releaseTimer, &QTimer::timeout, this, &ReminderHold::release);
    connect(&m_quiet, &QuietSignals::changed, this, &ReminderHold::reconsider);
    m_wasQuiet = quietNow();
    m_holding = holding();
}

bool ReminderHold::quietNow() const
{
    return m_state.holdDuringCallsEnabled() && m_quiet.quiet();
}

bool ReminderHold::holding() const
{
    // The minute after a call counts as part of it: a reminder then waits for the same release.
    return quietNow() || (m_releaseTimer->isActive() && m_releaseTimer->interval() > 0);
}

bool ReminderHold::deferIfHolding(Reminder reminder)
{
    if (!holding()) {
        return false;
    }
    m_waiting |= bitOf(reminder);
    return true;
}

bool ReminderHold::isWaiting(Reminder reminder) const
{
    return (m_waiting & bitOf(reminder)) != 0;
}

bool ReminderHold::takeWaiting(Reminder reminder)
{
    const bool waiting = isWaiting(reminder);
    m_waiting &= ~bitOf(reminder);
    return waiting;
}

void ReminderHold::reconsider()
{
    const bool quiet = quietNow();
    if (quiet) {
        m_releaseTimer->stop();
    } else if (!m_state.holdDuringCallsEnabled()) {
        // The setting went off: nothing waits any longer, and what waited comes now.
        if (m_waiting != 0 || m_releaseTimer->isActive()) {
            m_releaseTimer->start(0);
        }
    } else if (m_wasQuiet) {
        // Quiet has just ended with the setting on, so the one-minute grace begins and holding()
        // stays true through it.
        m_releaseTimer->start(kReleaseDelayMs);
    } else if (m_waiting != 0 && !m_releaseTimer->isActive()) {
        // Something waits and no release is pending, so a release is scheduled from the event
        // loop.
        m_releaseTimer->start(0);
    }
    m_wasQuiet = quiet;
    publish();
}

void ReminderHold::release()
{
    publish();
    // A new quiet period that began before the timer fired keeps the reminders waiting.
    if (holding()) {
        return;
    }
    if (m_waiting != 0) {
        emit released();
    }
}

void ReminderHold::publish()
{
    // holdingChanged fires only when the computed value really changes.
    const bool now = holding();
    if (now != m_holding) {
        m_holding = now;
        emit holdingChanged(now);
    }
}
