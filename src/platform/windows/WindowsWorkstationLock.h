#pragma once

#include "platform/WorkstationLock.h"

// LockWorkStation: the system answers at once whether it will lock.
class WindowsWorkstationLock final : public WorkstationLock {
public:
    void lock(Result done) override;
};
