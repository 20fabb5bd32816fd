/*
 * Turns the protection settings into two overlay strengths, a tint and a dim. It renders them
 * either as one painted colour or as a per-channel gamma transfer. fromState snapshots the
 * settings, and compute scales them to the chosen range maxima and applies the gaming, battery and
 * thermal modifiers. Both renderers first quantise each strength to an 8-bit alpha, so the two
 * paths agree.
 */
#include "overlays/FilterLevels.h"

#include "state/AppState.h"

#include <algorithm>

FilterInputs FilterInputs::fromState(const AppState &state, bool autoPaused)
{
    FilterInputs inputs;
    inputs.protectionEnabled = state.protectionEnabled();
    inputs.autoPaused = autoPaused;
    inputs.filterIntensity = state.filterIntensity();
    inputs.dimmingStrength = state.dimmingStrength();
    inputs.wideColorRange = state.wideColorRangeEnabled();
    inputs.wideBrightnessRange = state.wideBrightnessRangeEnabled();
    inputs.gamingMode = state.gamingModeEnabled();
    inputs.batteryAware = state.batteryAwareEnabled();
    inputs.thermalAware = state.thermalAwareEnabled();
    return inputs;
}

FilterLevels FilterLevels::compute(const FilterInputs &inputs)
{
    FilterLevels levels;
    // With protection off or auto-paused, the scaling is skipped, but the later modifiers still
    // run on whatever the levels already hold.
    levels.active = inputs.protectionEnabled && !inputs.autoPaused;
    const double maxTint = inputs.wideColorRange ? kWideMaxTint : kNormalMaxTint;
    const double maxDim = inputs.wideBrightnessRange ? kWideMaxDim : kNormalMaxDim;
    if (levels.active) {
        // The settings are clamped to 0..100 by AppState already; clamp again so a bad value can never
        // paint past the range maxima.
        levels.tint = std::clamp(inputs.filterIntensity, 0, 100) / 100.0 * maxTint;
        levels.dim = std::clamp(inputs.dimmingStrength, 0, 100) / 100.0 * maxDim;
    }
    if (inputs.gamingMode) {
        levels.tint *= kGamingTintFactor;
        levels.dim *= kGamingDimFactor;
    }
    if (inputs.batteryAware) {
        levels.dim *= kBatteryDimFactor;
    }
    if (inputs.thermalAware) {
        // The thermal cap comes last, so it bounds the tint after the gaming factor has scaled it.
        levels.tint = std::min(levels.tint, kThermalTintCap);
    }
    return levels;
}

int FilterLevels::paintAlpha(double opacity)
{
    // Truncates rather than rounds: 0.999 gives 254.7, which is painted as 254.
    return static_cast<int>(clampOpacity(opacity) * 255.0);
}

double FilterLevels::clampOpacity(double opacity)
{
    // Written so that NaN (for which every comparison is false) ends up as 0.
    if (opacity > 1.0) {
        return 1.0;
    }
    if (opacity > 0.0) {
        return opacity;
    }
    return 0.0;
}

QColor FilterLevels::layeredColor(const QColor &tint, double tintOpacity, double dimOpacity)
{
    const double t = paintAlpha(tintOpacity) / 255.0;
    const double d = paintAlpha(dimOpacity) / 255.0;
    // Tint over dim: coverage t + d(1 - t); the colour comes from the tint alone since the dim is black.
    const double alpha = t + d * (1.0 - t);
    if (alpha <= 0.0) {
        return QColor(0, 0, 0, 0);
    }
    // Dividing by the coverage keeps colour times alpha equal to t times the tint. With t and d
    // near 0.5, alpha is about 0.75 and each channel is scaled by about two thirds.
    const double share = t / alpha;
    return QColor::fromRgbF(static_cast<float>(tint.redF() * share), static_cast<float>(tint.greenF() * share),
                            static_cast<float>(tint.blueF() * share), static_cast<float>(alpha));
}

GammaRamps::Transfer FilterLevels::rampTransfer(const QColor &tint, double tintOpacity, double dimOpacity)
{
    const double t = paintAlpha(tintOpacity) / 255.0;
    const double d = paintAlpha(dimOpacity) / 255.0;
    // This is the same composite as layeredColor over the screen: each channel becomes input ×
    // gain + tint × t, where gain is the uncovered share.
    const double gain = 1.0 - (t + d * (1.0 - t));
    return {{gain, tint.redF() * t}, {gain, tint.greenF() * t}, {gain, tint.blueF() * t}};
}
