#pragma once

#include "platform/WindowStacking.h"

// Window placement where no overlay can be trusted over other windows: a Wayland compositor gives an ordinary
// client no say over stacking, and wlroots ignores X input shapes, so a tint would cover nothing or take the
// clicks meant for the windows below. It says it cannot blend, and the filter tells the user instead of drawing.
class WaylandWindowStacking final : public WindowStacking {
public:
    using WindowStacking::WindowStacking;

    void keepAbove(QWindow *) override {}
    void raise(QWindow *) override {}
    void setInputTransparent(QWindow *) override {}
    bool ownWindowActive() const override;
    bool canBlendWindows() const override { return false; }
};
