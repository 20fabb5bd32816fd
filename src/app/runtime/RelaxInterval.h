#pragma once

class AppState;

// The relax timer's cycle, the one place it is computed: the Pomodoro work time while Pomodoro is on, else the
// relax interval. Stored values arrive unchecked (a hand-edited store, the cloud), so the cycle is at least one
// minute and at most what a timer interval can hold.
namespace RelaxInterval {

constexpr int kMinuteMs = 60 * 1000;

int milliseconds(const AppState &state);

} // namespace RelaxInterval
