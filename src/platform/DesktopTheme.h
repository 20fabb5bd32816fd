#pragma once

// The desktop's light/dark theme.
class DesktopTheme {
public:
    virtual ~DesktopTheme() = default;
    // Whether this desktop has a light/dark switch the program can set.
    virtual bool canSwitchTheme() const { return true; }
    // Returns false when the theme could not be changed.
    virtual bool applyDarkTheme(bool dark) = 0;
};
