#include "platform/IdleSpell.h"

#include <algorithm>

void IdleSpell::becameIdle(qint64 nowMs, qint64 alreadyIdleMs)
{
    m_known = true;
    m_idleSinceMs = nowMs - std::max<qint64>(0, alreadyIdleMs);
}

void IdleSpell::becameActive()
{
    m_known = true;
    m_idleSinceMs.reset();
}

void IdleSpell::lost()
{
    m_known = false;
    m_idleSinceMs.reset();
}

std::optional<qint64> IdleSpell::idleMilliseconds(qint64 nowMs) const
{
    if (!m_known) {
        return std::nullopt;
    }
    if (!m_idleSinceMs) {
        return 0;
    }
    // A clock read before the edge arrived still means "idle since then", never a negative time.
    return std::max<qint64>(0, nowMs - *m_idleSinceMs);
}
