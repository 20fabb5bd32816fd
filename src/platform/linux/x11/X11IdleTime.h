#pragma once

#include "platform/IdleTimeSource.h"

struct _XDisplay;

// Idle time from the X server's screen-saver extension. Outside an X11 session (Wayland, offscreen) or without
// the extension it reports nothing.
class X11IdleTime final : public IdleTimeSource {
public:
    std::optional<qint64> idleMilliseconds() const override;

private:
    mutable _XDisplay *m_checkedDisplay = nullptr;
    mutable bool m_hasExtension = false;
};
