/*
 * Lets tests set the quiet state and announces only real changes.
 */
#include "platform/fake/FakeQuietSignals.h"

void FakeQuietSignals::setState(State state)
{
    if (state.capturing == m_state.capturing && state.doNotDisturb == m_state.doNotDisturb) {
        return;
    }
    m_state = state;
    emit changed();
}
