#include "state/AutoPause.h"

void AutoPause::set(bool paused, const QString &activeRuleKey)
{
    if (paused == m_paused && activeRuleKey == m_activeRuleKey) {
        return;
    }
    const bool pauseChanged = paused != m_paused;
    m_paused = paused;
    m_activeRuleKey = activeRuleKey;
    emit changed();
    if (pauseChanged) {
        emit pausedChanged(m_paused);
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
