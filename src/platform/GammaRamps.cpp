/*
 * Builds one channel's ramp by sampling the straight-line transfer at evenly spaced levels, then
 * either scales the result to 16 bits or reads it through the calibrated ramp that was found.
 */
#include "platform/GammaRamps.h"

#include <algorithm>
#include <cmath>

QList<quint16> GammaRamps::buildRamp(int size, const Channel &channel, const QList<quint16> &found)
{
    QList<quint16> ramp;
    if (size <= 0) {
        return ramp;
    }
    ramp.reserve(size);
    // A found ramp of any other size, empty included, is ignored and the identity is used.
    const bool calibrated = found.size() == size;
    for (int i = 0; i < size; ++i) {
        // A one-entry ramp takes level 1.0, which avoids dividing by zero.
        const double level = size == 1 ? 1.0 : static_cast<double>(i) / (size - 1);
        const double shown = std::clamp(channel.offset + channel.gain * level, 0.0, 1.0);
        if (!calibrated) {
            ramp.append(static_cast<quint16>(std::lround(shown * 65535.0)));
            continue;
        }
        // Linear interpolation in the ramp that was found.
        const double position = shown * (size - 1);
        const int below = static_cast<int>(std::floor(position));
        // When shown is 1.0 the position lands on the last entry, and above is clamped so it does
        // not step past it.
        const int above = std::min(below + 1, size - 1);
        const double weight = position - below;
        ramp.append(static_cast<quint16>(std::lround(found.at(below) * (1.0 - weight) + found.at(above) * weight)));
    }
    return ramp;
}
