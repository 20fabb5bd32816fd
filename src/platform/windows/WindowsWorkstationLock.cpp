/*
 * Locks at once and passes LockWorkStation's success to the optional callback.
 */
#include "platform/windows/WindowsWorkstationLock.h"

#include <windows.h>

void WindowsWorkstationLock::lock(Result done)
{
    const bool locked = LockWorkStation() != FALSE;
    if (done) {
        done(locked);
    }
}
