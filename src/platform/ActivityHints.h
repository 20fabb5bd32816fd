#pragma once

// What the desktop tells about a person looking at the screen without touching anything: a media player
// playing, another program keeping the screen awake (a video call, a film), the screen locked.
class ActivityHints {
public:
    virtual ~ActivityHints() = default;

    struct State {
        bool playing = false;   // a media player reports playback
        bool inhibited = false; // another program holds a screen-saver or idle inhibition
        bool locked = false;    // the screen is locked (or the screen saver runs)
    };

    // The state as last learnt. refresh() asks the desktop again; its answers arrive later, from the event loop.
    virtual State state() const = 0;
    virtual void refresh() = 0;

    // Someone is watching: something plays or keeps the screen awake, and the screen is not locked.
    bool watching() const
    {
        const State now = state();
        return (now.playing || now.inhibited) && !now.locked;
    }
};
