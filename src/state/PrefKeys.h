#pragma once

#include "state/PreferenceTable.h"

#include <QMetaType>
#include <bitset>
#include <initializer_list>

namespace Pref {

// Every key a change can name: the preferences of the table, then the values that are derived or kept in memory.
// clang-format off
enum class Key : int {
#define GW_PREFERENCE_KEY(Type, name, Setter, def, limit, kind) name,
    GLAREWELL_PREFERENCES(GW_PREFERENCE_KEY)
#undef GW_PREFERENCE_KEY
    currentModeName, // follows the filter colour and values
    isNightPeriod,   // the day/night schedule's period, in memory only
    autoDarkIsNight, // the theme schedule's period, in memory only
    usage,           // the day's counters and the usage history
    Count
};
// clang-format on

// The key's name as the store writes it ("protectionEnabled"); the in-memory keys have names too.
const char *keyName(Key key);

} // namespace Pref

// A set of keys: what one change touched. A change is one call of a setter, or every setter run inside one
// AppState::Batch.
class PrefKeys {
public:
    static constexpr int kCount = static_cast<int>(Pref::Key::Count);

    PrefKeys() = default;
    PrefKeys(std::initializer_list<Pref::Key> keys)
    {
        for (Pref::Key key : keys) {
            insert(key);
        }
    }
    static PrefKeys all()
    {
        PrefKeys keys;
        keys.m_bits.set();
        return keys;
    }

    void insert(Pref::Key key) { m_bits.set(static_cast<size_t>(key)); }
    void unite(const PrefKeys &other) { m_bits |= other.m_bits; }
    bool contains(Pref::Key key) const { return m_bits.test(static_cast<size_t>(key)); }
    bool intersects(const PrefKeys &other) const { return (m_bits & other.m_bits).any(); }
    bool isEmpty() const { return m_bits.none(); }
    int size() const { return static_cast<int>(m_bits.count()); }
    bool operator==(const PrefKeys &other) const { return m_bits == other.m_bits; }
    bool operator!=(const PrefKeys &other) const { return m_bits != other.m_bits; }

private:
    std::bitset<kCount> m_bits;
};

Q_DECLARE_METATYPE(PrefKeys)
