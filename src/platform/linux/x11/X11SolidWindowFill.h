#pragma once

#include "platform/SolidWindowFill.h"

// On X11 the colour becomes the window's background pixel: the server paints it into every exposed part of the
// window by itself, and the compositor blends the window's ARGB contents as they are. No paint events, no
// backing store on either side.
class X11SolidWindowFill final : public SolidWindowFill {
public:
    bool available() const override;
    void fill(QWindow *window, QRgb premultiplied) override;

    // Requests sent to the server since the start (for tests and benchmarks).
    int serverRequests() const { return m_requests; }

private:
    int m_requests = 0;
};
