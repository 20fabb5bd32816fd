/*
 * Turns one focus state into the rectangles to paint and the area that a change of state repaints.
 * In read mode fills() dims the rows above and below band(); in blur mode it dims everything and
 * cuts out the window in front, or, with none, adds a quarter-strength fill over the band.
 * changed() lets the window repaint only what differs between two states.
 */
#include "overlays/FocusBand.h"

#include <algorithm>

namespace {

bool cutsOutWindow(const FocusBand::State &state)
{
    return state.blur && !state.foreground.isNull();
}

} // namespace

QRect FocusBand::band(const State &state)
{
    const int height = std::max(state.bandHeight, kMinBandHeight);
    // An odd height loses a row: cursor 100 and height 301 give top -50 and bottom 250, so 300
    // rows; a top above 0 is left for the callers to clip.
    const int top = state.cursorY - height / 2;
    const int bottom = state.cursorY + height / 2;
    return QRect(0, top, state.size.width(), bottom - top);
}

QList<FocusBand::Fill> FocusBand::fills(const State &state)
{
    const int width = state.size.width();
    const int height = state.size.height();
    if (width <= 0 || height <= 0) {
        return {};
    }
    const QRect whole(QPoint(0, 0), state.size);
    if (cutsOutWindow(state)) {
        return {{whole, state.opacity, false}, {state.foreground.intersected(whole), 0, true}};
    }
    QList<Fill> result;
    const QRect clear = band(state);
    const int top = clear.top();
    const int bottom = clear.top() + clear.height();
    // A band wholly below the overlay puts top past height, so the upper fill is capped at height;
    // a band wholly above starts the lower fill at 0.
    if (top > 0) {
        result.append({QRect(0, 0, width, std::min(top, height)), state.opacity, false});
    }
    if (bottom < height) {
        const int from = std::max(bottom, 0);
        result.append({QRect(0, from, width, height - from), state.opacity, false});
    }
    if (state.blur) {
        const QRect dimmedBand = clear.intersected(whole);
        if (!dimmedBand.isEmpty()) {
            result.append({dimmedBand, state.opacity / 4.0, false});
        }
    }
    return result;
}

QRegion FocusBand::changed(const State &from, const State &to)
{
    const QRect whole(QPoint(0, 0), to.size);
    if (from.size != to.size || from.blur != to.blur || from.opacity != to.opacity ||
        cutsOutWindow(from) != cutsOutWindow(to)) {
        return whole;
    }
    if (cutsOutWindow(to)) {
        // The cursor plays no part; only the windows cut out differ.
        if (from.foreground == to.foreground) {
            return {};
        }
        return QRegion(from.foreground.intersected(whole)) | to.foreground.intersected(whole);
    }
    // Inside both bands and outside both nothing changes: only the rows that leave or join the band do.
    const QRect before = band(from);
    const QRect after = band(to);
    if (before == after) {
        return {};
    }
    return (QRegion(before.intersected(whole)) ^ QRegion(after.intersected(whole)));
}
