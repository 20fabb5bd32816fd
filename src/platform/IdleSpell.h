#pragma once

#include <QtGlobal>
#include <optional>

// Idle time from a source that tells edges instead of answering a question: "no input for the last N ms" and
// "input again". Times are on one monotonic clock of the caller's (milliseconds), so the arithmetic is testable.
class IdleSpell {
public:
    // The source said the user has been idle for `alreadyIdleMs` as of `nowMs`.
    void becameIdle(qint64 nowMs, qint64 alreadyIdleMs);
    // The source said there was input; the user is active until the next becameIdle().
    void becameActive();
    // The source can no longer tell (its connection ended): idle is unknown until it reports again.
    void lost();

    // Milliseconds without input at `nowMs`: 0 while active (the source reports only once its threshold passed),
    // nothing when the source never reported or was lost.
    std::optional<qint64> idleMilliseconds(qint64 nowMs) const;
    bool known() const { return m_known; }

private:
    bool m_known = false;
    std::optional<qint64> m_idleSinceMs;
};
