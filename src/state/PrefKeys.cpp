/*
 * Gives each preference key the name the store writes: every table row gets a generated case, and
 * the in-memory keys are spelled out by hand.
 */
#include "state/PrefKeys.h"

namespace Pref {

const char *keyName(Key key)
{
    switch (key) {
#define GW_PREFERENCE_KEY_NAME(Type, name, Setter, def, limit, kind)                                                   \
    case Key::name:                                                                                                    \
        return #name;
        // Each row expands to a case returning its own name as text, so Key::filterIntensity gives
        // "filterIntensity".
        GLAREWELL_PREFERENCES(GW_PREFERENCE_KEY_NAME)
#undef GW_PREFERENCE_KEY_NAME
    case Key::currentModeName:
        return "currentModeName";
    case Key::isNightPeriod:
        return "isNightPeriod";
    case Key::autoDarkIsNight:
        return "autoDarkIsNight";
    case Key::usage:
        return "usage";
    case Key::Count:
        break;
    }
    // Count, and any number outside the enum, gets the empty name.
    return "";
}

} // namespace Pref
