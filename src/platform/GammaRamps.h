#pragma once

#include <QList>
#include <QObject>

// The colour ramps of the display's outputs (one table per channel and output, mapping each framebuffer level to
// what the output shows). They tint and dim the whole screen where translucent windows cannot be blended.
class GammaRamps : public QObject {
    Q_OBJECT

public:
    // One channel's change as a straight line over the 0..1 range: shown = offset + gain x level.
    struct Channel {
        double gain = 1.0;
        double offset = 0.0;
        bool operator==(const Channel &other) const { return gain == other.gain && offset == other.offset; }
    };
    struct Transfer {
        Channel red;
        Channel green;
        Channel blue;
        bool operator==(const Transfer &other) const
        {
            return red == other.red && green == other.green && blue == other.blue;
        }
    };

    using QObject::QObject;
    ~GammaRamps() override = default;

    // Whether this display has outputs with ramps the program may set.
    virtual bool available() const = 0;
    // Sets every output's ramps to its ramps as found, followed by the transfer. The ramps found are kept (and
    // saved, so that a later start can put them back after a crash) before the first change to an output.
    virtual bool apply(const Transfer &transfer) = 0;
    // Puts back the ramps found on every output changed since; nothing when nothing was changed.
    virtual void restore() = 0;
    // Whether ramps set by this program are in force.
    virtual bool isApplied() const = 0;
    // Puts back the ramps that an earlier run of the program changed and could not restore (it crashed or was
    // killed). Called once at start, before anything else touches the ramps.
    virtual void restoreAfterCrash() {}

    // One ramp of `size` entries: the `found` ramp (same size; identity when empty) looked up at the transfer's
    // output for each level, so that the program's change comes on top of whatever calibration was in place.
    static QList<quint16> buildRamp(int size, const Channel &channel, const QList<quint16> &found = {});
};
