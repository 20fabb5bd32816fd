#include "app/runtime/UsageSampler.h"

#include "platform/ActivityHints.h"
#include "platform/IdleTimeSource.h"
#include "state/AppState.h"

UsageSampler::UsageSampler(AppState &state, IdleTimeSource &idleTime, ActivityHints &activity)
    : m_state(state), m_idleTime(idleTime), m_activity(activity)
{}

void UsageSampler::sample()
{
    const std::optional<qint64> idle = m_idleTime.idleMilliseconds();
    // When the system cannot tell, nothing is counted: a guess of "active" would count every idle hour as screen
    // time (and never give a break); the Settings page says that idle time is not available here.
    if (!idle) {
        return;
    }
    if (*idle < kActiveIdleLimitMs) {
        m_state.recordActiveTick(kTickSeconds);
        m_idleBreakRecorded = false;
        // The desktop is asked only once input has paused, so that its answer is there for the next sample.
        if (*idle + kSampleIntervalMs >= kActiveIdleLimitMs) {
            m_activity.refresh();
        }
        return;
    }
    if (m_activity.watching()) {
        m_state.recordActiveTick(kTickSeconds); // screen time, while breaks still follow input
    }
    m_activity.refresh();
    if (*idle >= kBreakIdleMs && !m_idleBreakRecorded) {
        m_idleBreakRecorded = true;
        m_state.recordIdleBreak();
    }
}
