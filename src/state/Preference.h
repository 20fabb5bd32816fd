#pragma once

#include "state/AppState.h"

#include <optional>

// One preference of the table as a value: its key, getter, setter and the range its limit allows. Page
// controls are bound through these, so that a control's range always matches what the setter keeps.
template <typename T> struct Preference {
    const char *key;
    T (AppState::*get)() const;
    void (AppState::*set)(const T &);
    std::optional<IntRange> range;
    Pref::Key id; // the key its changes carry
};

// Every preference with a public setter, by its key: Pref::pomodoroWorkMinutes and so on.
namespace Pref {
#define GW_PREFERENCE_VALUE_Plain(Type, name, Setter, limit)                                                           \
    inline const Preference<Type> name{#name, &AppState::name, &AppState::set##Setter, rangeOf(limit), Key::name};
#define GW_PREFERENCE_VALUE_Custom(Type, name, Setter, limit) GW_PREFERENCE_VALUE_Plain(Type, name, Setter, limit)
#define GW_PREFERENCE_VALUE_None(Type, name, Setter, limit)
#define GW_PREFERENCE_VALUE(Type, name, Setter, def, limit, kind) GW_PREFERENCE_VALUE_##kind(Type, name, Setter, limit)
GLAREWELL_PREFERENCES(GW_PREFERENCE_VALUE)
#undef GW_PREFERENCE_VALUE
#undef GW_PREFERENCE_VALUE_None
#undef GW_PREFERENCE_VALUE_Custom
#undef GW_PREFERENCE_VALUE_Plain
} // namespace Pref
