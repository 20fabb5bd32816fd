#pragma once

#include "overlays/FocusBand.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>

class QTimer;

// The reading aid: one click-through, translucent window over every screen that dims everything but a band
// around the cursor row ("read"), or everything but the window in front ("blur"). It covers the union of the
// screens, also those left of or above the primary one, and maps desktop positions into its own coordinates.
//
// The cursor is looked at every 50 ms (every 250 ms after half a second at rest), but a repaint happens only when
// the cursor row moved, and then only for the rows that left or joined the band; a resting mouse costs no paint.
class FocusOverlayWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCursorIntervalMs = 50;
    // After half a second without movement the cursor is looked at less often, until it moves again.
    static constexpr int kRestingIntervalMs = 250;
    static constexpr int kChecksBeforeResting = 10;
    static constexpr int kForegroundIntervalMs = 500;

    // Where the cursor is and which window is in front, in desktop coordinates (null rectangle: none, or the
    // desktop itself). Seams for tests; by default the real cursor and no window.
    using CursorSource = std::function<QPoint()>;
    using ForegroundSource = std::function<QRect()>;

    explicit FocusOverlayWindow(QWidget *parent = nullptr);

    void setCursorSource(CursorSource source) { m_cursorSource = std::move(source); }
    void setForegroundSource(ForegroundSource source) { m_foregroundSource = std::move(source); }

    void setBandHeight(int pixels);
    void setDimOpacity(double opacity);
    void setDimColor(const QColor &color);
    void setBlurMode(bool blur);
    void setHighlightForeground(bool highlight);

    int bandHeight() const { return m_state.bandHeight; }
    double dimOpacity() const { return m_state.opacity; }
    QColor dimColor() const { return m_dimColor; }
    bool blurMode() const { return m_state.blur; }
    bool highlightForeground() const { return m_highlightForeground; }
    bool isTracking() const { return m_tracking; }
    // The last cursor row and window in front, in desktop coordinates.
    int cursorY() const { return m_cursorY; }
    QRect foregroundRect() const { return m_foreground; }
    // What is painted now, in the overlay's coordinates.
    FocusBand::State bandState() const { return m_state; }
    // How many times the overlay was painted, and the region the last change asked to repaint.
    int paintCount() const { return m_paintCount; }
    int cursorInterval() const;
    QRegion lastChangedRegion() const { return m_lastChanged; }

    // Covers every screen, starts following the cursor (and the window in front in blur mode) and shows.
    void startTracking();
    void stopTracking();
    // The union of all screens; positions are mapped from the desktop into the overlay by its top-left corner.
    void rebuildGeometry();
    // One look at the cursor: repaints the rows that changed, or nothing.
    void followCursor();
    // One look at the window in front (while highlight foreground is on).
    void updateForegroundRect();

signals:
    // Shown again or given new geometry: whoever keeps it on top raises it.
    void placed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Applies a new state: repaints what it changes on screen, nothing when nothing changes.
    void apply(const FocusBand::State &next);
    FocusBand::State stateFor(int cursorY, const QRect &foreground) const;

    FocusBand::State m_state;
    QColor m_dimColor = QColor(0, 0, 0);
    bool m_highlightForeground = false;
    bool m_tracking = false;
    int m_cursorY = 0;
    int m_stillChecks = 0;
    QRect m_foreground;
    int m_paintCount = 0;
    QRegion m_lastChanged;
    CursorSource m_cursorSource;
    ForegroundSource m_foregroundSource;
    QTimer *m_cursorTimer;
    QTimer *m_foregroundTimer;
};
