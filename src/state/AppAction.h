#pragma once

#include <QString>
#include <optional>

class AppState;

// One thing the user (or another of the user's devices) asks the program to do. Shortcuts, the tray menu and
// remote commands speak this one vocabulary; the settings an action changes form one change.
struct AppAction {
    enum class Kind {
        IncreaseBrightness, // dimming strength minus the step
        DecreaseBrightness, // dimming strength plus the step
        IncreaseColorTemp,  // filter intensity plus the step
        DecreaseColorTemp,  // filter intensity minus the step
        ToggleProtection,
        ToggleFocus,
        MagicDarkMode,
        MagicGrayMode,
        FocusRead,
        FocusBlur,
        SetProtection, // value: 0 off, anything else on
        SetIntensity,  // value: the filter intensity
        StartRelax,    // a relax break now; no setting changes
        Pause30Minutes,
        Pause1Hour,
        PauseUntilTomorrow, // until the next local 06:00
        Resume,             // ends a pause
    };

    static constexpr int kBrightnessStep = 5;
    static constexpr int kColorTempStep = 5;

    Kind kind;
    int value = 0;

    // The shortcut actions by their names ("increaseBrightness", "magicGrayMode", "pause1Hour", ...).
    static std::optional<AppAction> fromName(const QString &name);
    // Whether the action changes settings (every kind but StartRelax).
    bool changesSettings() const { return kind != Kind::StartRelax; }
    // Applies the settings the action changes, as one change. Returns false for an action that changes none. A
    // pause ends at a time counted from the state's clock.
    bool applyTo(AppState &state) const;
};
