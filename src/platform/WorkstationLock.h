#pragma once

#include <functional>

// Locks the user's session.
class WorkstationLock {
public:
    using Result = std::function<void(bool locked)>;

    virtual ~WorkstationLock() = default;
    // Asks for the lock and returns at once; `done` (may be empty) learns later whether a locking service
    // answered.
    virtual void lock(Result done) = 0;
};
