#pragma once

#include "platform/KeepAwake.h"

// Keeps the display and the system on through SetThreadExecutionState. The request belongs to the calling thread,
// which for the program is always the GUI thread.
class WindowsKeepAwake final : public KeepAwake {
public:
    ~WindowsKeepAwake() override;
    void inhibit(const QString &reason) override;
    void release() override;

private:
    bool m_held = false;
};
