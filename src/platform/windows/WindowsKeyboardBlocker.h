#pragma once

#include "platform/KeyboardBlocker.h"

// A low-level keyboard hook for the time of a blocking break: swallows the Windows keys, Alt+Tab, Ctrl+Tab,
// Alt+Esc, Ctrl+Esc and Alt+F4, so that no other program or the Start menu can be reached; every other key passes.
class WindowsKeyboardBlocker final : public KeyboardBlocker {
public:
    ~WindowsKeyboardBlocker() override;
    bool grab(QWindow *target) override;
    void release() override;
    bool isGrabbed() const override;

    // Whether the hook swallows this key-down with these modifiers held.
    static bool swallows(unsigned virtualKey, bool altHeld, bool ctrlHeld);

private:
    void *m_hook = nullptr;
};
