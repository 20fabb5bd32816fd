/*
 * Keeps the automatic pause, the user's pause and the rule key in memory. It emits changed() on
 * any real change and pausedChanged() only when the combined pause flips. setPaused and
 * setActiveRuleKey both go through set().
 */
#include "state/AutoPause.h"

void AutoPause::set(bool paused, const QString &activeRuleKey)
{
    if (paused == m_paused && activeRuleKey == m_activeRuleKey) {
        return;
    }
    // Read before assigning, so that a flip of isPaused() can be detected afterwards.
    const bool wasPaused = isPaused();
    m_paused = paused;
    m_activeRuleKey = activeRuleKey;
    emit changed();
    if (wasPaused != isPaused()) {
        emit pausedChanged(isPaused());
    }
}

void AutoPause::setUserPaused(bool paused)
{
    if (paused == m_userPaused) {
        return;
    }
    const bool wasPaused = isPaused();
    m_userPaused = paused;
    emit changed();
    emit userPausedChanged(paused);
    if (wasPaused != isPaused()) {
        emit pausedChanged(isPaused());
    }
}

void AutoPause::setPaused(bool paused)
{
    set(paused, m_activeRuleKey);
}

void AutoPause::setActiveRuleKey(const QString &activeRuleKey)
{
    set(m_paused, activeRuleKey);
}
