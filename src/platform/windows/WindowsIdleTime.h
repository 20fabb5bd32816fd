#pragma once

#include "platform/IdleTimeSource.h"

// The time since the last keyboard or mouse input from GetLastInputInfo and GetTickCount.
class WindowsIdleTime final : public IdleTimeSource {
public:
    std::optional<qint64> idleMilliseconds() const override;

    // Both counters wrap after 49.7 days; their difference in unsigned 32-bit arithmetic stays right across the wrap.
    static qint64 elapsedTicks(quint32 now, quint32 lastInput);
};
