#pragma once

#include <QObject>

// What the desktop says about moments not to interrupt: another program records from a microphone (a call, a
// screen recording with voice), or the desktop's do-not-disturb is on.
class QuietSignals : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    struct State {
        bool capturing = false;    // another program records from a microphone
        bool doNotDisturb = false; // the desktop's do-not-disturb is on
    };

    // The state as last learnt; never blocks. A backend may start following the desktop only once it is first
    // asked or something connects to changed(), and then learns the state a moment later.
    virtual State state() const = 0;

    bool quiet() const
    {
        const State now = state();
        return now.capturing || now.doNotDisturb;
    }

signals:
    void changed(); // state() now answers differently
};
