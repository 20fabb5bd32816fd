/*
 * Converts the active cycle length from minutes to milliseconds, bounded so that the product fits
 * an int.
 */
#include "app/runtime/RelaxInterval.h"

#include "state/AppState.h"

#include <algorithm>
#include <limits>

namespace RelaxInterval {

int milliseconds(const AppState &state)
{
    // About 35791 minutes, the most that still fits an int once multiplied by 60000. Zero or
    // negative minutes become one minute.
    constexpr int kLongestMinutes = std::numeric_limits<int>::max() / kMinuteMs;
    const int minutes = state.pomodoroEnabled() ? state.pomodoroWorkMinutes() : state.relaxIntervalMinutes();
    return std::clamp(minutes, 1, kLongestMinutes) * kMinuteMs;
}

} // namespace RelaxInterval
