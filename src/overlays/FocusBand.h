#pragma once

#include <QList>
#include <QRect>
#include <QRegion>
#include <QSize>

// What the focus overlay dims for one state, in the overlay's own coordinates: in "read" mode everything but a
// horizontal band around the cursor row; in "blur" mode everything but the window in front, or, with no window
// in front, everything with the band dimmed at a quarter of the strength.
class FocusBand {
public:
    static constexpr int kMinBandHeight = 50;

    struct State {
        QSize size;           // the overlay
        int cursorY = 0;      // the cursor row
        int bandHeight = 300; // at least kMinBandHeight
        bool blur = false;    // "blur" mode
        QRect foreground;     // the window in front ("blur" mode only); null when none
        double opacity = 0.5; // of the dimmed parts, 0..1
    };

    struct Fill {
        QRect rect;
        double opacity = 0; // 0 with `clear`: the rectangle is cut out of what was filled before
        bool clear = false;
    };

    // The fills in painting order: at most three rectangles, or one and a cut-out.
    static QList<Fill> fills(const State &state);
    // The band's rows across the whole width (top row cursor − height / 2, bottom row excluded at
    // cursor + height / 2), not clipped to the overlay.
    static QRect band(const State &state);
    // What changes on screen from one state to the next: nothing when the same rows and window are dimmed, the
    // rows that left or joined the band when only the cursor moved, both windows when only the window in front
    // changed.
    static QRegion changed(const State &from, const State &to);
};
