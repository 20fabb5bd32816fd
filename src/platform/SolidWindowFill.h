#pragma once

#include <QRgb>

class QWindow;

// Has the window system itself fill a whole window with one colour, so that neither the program nor the display
// server keeps a pixel buffer for a window that shows nothing else (a full-screen filter overlay would otherwise
// keep one of its own size in both).
class SolidWindowFill {
public:
    virtual ~SolidWindowFill() = default;
    // Whether windows can be filled this way here; asked before the window is created.
    virtual bool available() const = 0;
    // Fills the whole of a created window with the colour, given premultiplied (0xAARRGGBB), and keeps it so
    // whenever the window is exposed or resized.
    virtual void fill(QWindow *window, QRgb premultiplied) = 0;
};
