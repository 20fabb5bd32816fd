#pragma once

// The system taskbar or panel.
class TaskbarControl {
public:
    virtual ~TaskbarControl() = default;
    // Whether the taskbar can be made see-through on this system.
    virtual bool supportsTransparency() const { return true; }
    virtual bool setTaskbarVisible(bool visible) = 0;
    // Runs the elevated helper that sets or clears the machine-wide transparency value; returns its exit code.
    virtual int runTransparencyHelper(bool transparent) = 0;
};
