#pragma once

#include "platform/QuietSignals.h"

// Quiet moments that tests set by hand.
class FakeQuietSignals final : public QuietSignals {
    Q_OBJECT

public:
    State state() const override { return m_state; }
    // Takes the new state; emits changed() only when it differs from the one before.
    void setState(State state);

private:
    State m_state;
};
