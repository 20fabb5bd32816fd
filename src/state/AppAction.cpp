/*
 * Maps shortcut names to action kinds and applies an action's setting changes to AppState inside
 * one Batch. While that batch is open, AppState collects the changed keys instead of emitting them
 * one by one. fromName knows only the kinds listed in its table; SetProtection, SetIntensity and
 * StartRelax have no name there. applyTo returns before opening a batch when the action changes
 * nothing.
 */
#include "state/AppAction.h"

#include "state/AppState.h"
#include "state/Clock.h"
#include "state/PauseTimes.h"

#include <QColor>

namespace {

// Choosing the focus mode that is already on turns focus off; any other mode, or any mode while
// focus is off, switches to it and turns focus on. For example, with focus on in read, FocusRead
// turns it off and FocusBlur switches to blur.
void toggleFocusMode(AppState &state, const QString &mode)
{
    if (state.focusEnabled() && state.focusMode() == mode) {
        state.setFocusEnabled(false);
        return;
    }
    state.setFocusMode(mode);
    state.setFocusEnabled(true);
}

} // namespace

// A linear search with exact, case-sensitive comparison; an unknown or differently cased name
// gives nullopt.
std::optional<AppAction> AppAction::fromName(const QString &name)
{
    static const struct {
        const char *name;
        Kind kind;
    } names[] = {
        {"increaseBrightness", Kind::IncreaseBrightness},
        {"decreaseBrightness", Kind::DecreaseBrightness},
        {"increaseColorTemp", Kind::IncreaseColorTemp},
        {"decreaseColorTemp", Kind::DecreaseColorTemp},
        {"toggleProtection", Kind::ToggleProtection},
        {"toggleFocus", Kind::ToggleFocus},
        {"magicDarkMode", Kind::MagicDarkMode},
        {"magicGrayMode", Kind::MagicGrayMode},
        {"focusRead", Kind::FocusRead},
        {"focusBlur", Kind::FocusBlur},
        {"pause30Minutes", Kind::Pause30Minutes},
        {"pause1Hour", Kind::Pause1Hour},
        {"pauseUntilTomorrow", Kind::PauseUntilTomorrow},
        {"resume", Kind::Resume},
    };
    for (const auto &entry : names) {
        if (name == QLatin1String(entry.name)) {
            return AppAction{entry.kind};
        }
    }
    return std::nullopt;
}

bool AppAction::applyTo(AppState &state) const
{
    if (!changesSettings()) {
        return false;
    }
    // The batch lives until the return, so every setter call in the switch below falls inside it.
    const AppState::Batch batch(state);
    switch (kind) {
    case Kind::IncreaseBrightness:
        // Brightness runs opposite to dimming. Raising brightness lowers the dimming strength by
        // 5, and setDimmingStrength clamps the result to 0..100, so a strength of 3 becomes 0.
        state.setDimmingStrength(state.dimmingStrength() - kBrightnessStep);
        break;
    case Kind::DecreaseBrightness:
        state.setDimmingStrength(state.dimmingStrength() + kBrightnessStep);
        break;
    case Kind::IncreaseColorTemp:
        state.setFilterIntensity(state.filterIntensity() + kColorTempStep);
        break;
    case Kind::DecreaseColorTemp:
        state.setFilterIntensity(state.filterIntensity() - kColorTempStep);
        break;
    case Kind::ToggleProtection:
        state.setProtectionEnabled(!state.protectionEnabled());
        break;
    case Kind::ToggleFocus:
        state.setFocusEnabled(!state.focusEnabled());
        break;
    case Kind::FocusRead:
        toggleFocusMode(state, QStringLiteral("read"));
        break;
    case Kind::FocusBlur:
        toggleFocusMode(state, QStringLiteral("blur"));
        break;
    case Kind::Pause30Minutes:
        // The end time is kept in PauseTimes' stored text form, the same field that Resume
        // empties.
        state.setPausedUntil(PauseTimes::toStored(state.clock().now().addSecs(30 * 60)));
        break;
    case Kind::Pause1Hour:
        state.setPausedUntil(PauseTimes::toStored(state.clock().now().addSecs(60 * 60)));
        break;
    case Kind::PauseUntilTomorrow:
        state.setPausedUntil(PauseTimes::toStored(PauseTimes::nextMorning(state.clock().now())));
        break;
    case Kind::Resume:
        // An empty pausedUntil is what ending the pause leaves behind.
        state.setPausedUntil(QString());
        break;
    case Kind::MagicDarkMode:
        // Each setter that actually changes its value also sets the mode name to Custom; a value
        // that is already equal leaves the mode name as it was.
        state.setDimmingStrength(80);
        state.setFilterIntensity(20);
        break;
    case Kind::MagicGrayMode:
        state.setSelectedFilterColor(QColor(128, 128, 128));
        state.setFilterIntensity(40);
        state.setDimmingStrength(30);
        break;
    case Kind::SetProtection:
        state.setProtectionEnabled(value != 0);
        break;
    case Kind::SetIntensity:
        state.setFilterIntensity(value);
        break;
    case Kind::StartRelax:
        // Never reached, because changesSettings returned false above; the case keeps the switch
        // covering every kind.
        break;
    }
    // Returns true even when every setter found its value unchanged and nothing was stored.
    return true;
}
