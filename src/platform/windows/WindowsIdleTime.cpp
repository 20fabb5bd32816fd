/*
 * Reports idle time as the milliseconds between the tick count and the last input's tick; across a
 * wrap, now 5 and lastInput 4294967291 give 10.
 */
#include "platform/windows/WindowsIdleTime.h"

#include <windows.h>

std::optional<qint64> WindowsIdleTime::idleMilliseconds() const
{
    LASTINPUTINFO info{};
    info.cbSize = sizeof info;
    if (!GetLastInputInfo(&info)) {
        return std::nullopt;
    }
    return elapsedTicks(GetTickCount(), info.dwTime);
}

qint64 WindowsIdleTime::elapsedTicks(quint32 now, quint32 lastInput)
{
    return static_cast<qint64>(static_cast<quint32>(now - lastInput));
}
