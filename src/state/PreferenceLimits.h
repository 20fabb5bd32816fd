#pragma once

#include <QString>
#include <algorithm>
#include <optional>

// Function objects used in the preference table to limit or normalise a value before a setter compares it.
struct Keep {
    template <typename T> const T &operator()(const T &value) const { return value; }
};

struct Clamp {
    int low;
    int high;
    int operator()(int value) const { return std::clamp(value, low, high); }
};

// Only the exact text "blur" selects the blur mode; anything else reads.
struct NormaliseFocusMode {
    QString operator()(const QString &value) const
    {
        return value == QLatin1String("blur") ? QStringLiteral("blur") : QStringLiteral("read");
    }
};

// The range a limit allows, for controls that offer exactly that range; none for limits that are not ranges.
struct IntRange {
    int low;
    int high;
};
inline std::optional<IntRange> rangeOf(const Clamp &clamp)
{
    return IntRange{clamp.low, clamp.high};
}
template <typename Limit> std::optional<IntRange> rangeOf(const Limit &)
{
    return std::nullopt;
}
