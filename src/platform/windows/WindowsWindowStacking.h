#pragma once

#include "platform/WindowStacking.h"

// Topmost, non-activating, click-through windows through the window styles and SetWindowPos. Windows blends
// translucent (layered) windows itself; other windows coming over the overlays are caught by the caller's timer.
class WindowsWindowStacking final : public WindowStacking {
    Q_OBJECT

public:
    using WindowStacking::WindowStacking;

    void keepAbove(QWindow *window) override;
    void raise(QWindow *window) override;
    // WS_EX_LAYERED | WS_EX_TRANSPARENT: the mouse goes to the windows below.
    void setInputTransparent(QWindow *window) override;
    bool ownWindowActive() const override;
};
