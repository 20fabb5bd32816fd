/*
 * A click-through window over the union of all screens that dims everything but a band around the
 * cursor row, or in blur mode the window in front. Two timers poll the cursor and the foreground
 * window; every setter and poll builds the next FocusBand::State and hands it to apply(), which
 * repaints only the region FocusBand::changed reports. paintEvent clears that region and paints
 * FocusBand::fills() into it. startTracking() sizes, shows and starts polling, and emits placed so
 * the owner can raise the window.
 */
#include "overlays/FocusOverlayWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>

FocusOverlayWindow::FocusOverlayWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                          Qt::WindowDoesNotAcceptFocus),
      m_cursorSource([] { return QCursor::pos(); }), m_foregroundSource([] { return QRect(); }),
      m_cursorTimer(new QTimer(this)), m_foregroundTimer(new QTimer(this))
{
    setWindowTitle(tr("Glarewell Focus"));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    m_cursorTimer->setInterval(kCursorIntervalMs);
    m_foregroundTimer->setInterval(kForegroundIntervalMs);
    connect(m_cursorTimer, &QTimer::timeout, this, &FocusOverlayWindow::followCursor);
    connect(m_foregroundTimer, &QTimer::timeout, this, &FocusOverlayWindow::updateForegroundRect);
    m_state.size = size();
}

FocusBand::State FocusOverlayWindow::stateFor(int cursorY, const QRect &foreground) const
{
    FocusBand::State next = m_state;
    next.size = size();
    const QPoint origin = geometry().topLeft();
    // Cursor and window come in desktop coordinates; subtracting the overlay's top-left puts them
    // in its own. An overlay starting at y -1080 turns a cursor at 200 into row 1280.
    next.cursorY = cursorY - origin.y();
    next.foreground = m_highlightForeground && !foreground.isNull() ? foreground.translated(-origin) : QRect();
    return next;
}

void FocusOverlayWindow::apply(const FocusBand::State &next)
{
    const QRegion changedRegion = FocusBand::changed(m_state, next);
    // The state is stored even when nothing on screen changes, so the next comparison starts from
    // it.
    m_state = next;
    if (changedRegion.isEmpty()) {
        return;
    }
    m_lastChanged = changedRegion;
    // A hidden window is not repainted here; it is painted in full when shown.
    if (isVisible()) {
        update(changedRegion);
    }
}

void FocusOverlayWindow::setBandHeight(int pixels)
{
    FocusBand::State next = m_state;
    next.bandHeight = std::max(pixels, FocusBand::kMinBandHeight);
    apply(next);
}

void FocusOverlayWindow::setDimOpacity(double opacity)
{
    FocusBand::State next = m_state;
    // Clamped to 0..1; NaN fails both tests and becomes 0.
    next.opacity = opacity > 1.0 ? 1.0 : opacity > 0.0 ? opacity : 0.0;
    apply(next);
}

void FocusOverlayWindow::setDimColor(const QColor &color)
{
    if (color == m_dimColor) {
        return;
    }
    m_dimColor = color;
    // The colour is not part of the state changed() compares, so the whole window is repainted.
    m_lastChanged = rect();
    update();
}

void FocusOverlayWindow::setBlurMode(bool blur)
{
    FocusBand::State next = m_state;
    next.blur = blur;
    apply(next);
}

void FocusOverlayWindow::setHighlightForeground(bool highlight)
{
    // Applied again with every focus setting; the window in front is looked at only when this changes.
    if (highlight == m_highlightForeground) {
        return;
    }
    m_highlightForeground = highlight;
    if (highlight) {
        // Outside tracking the timer stays off; startTracking() starts it.
        if (m_tracking) {
            m_foregroundTimer->start();
        }
        updateForegroundRect();
    } else {
        m_foregroundTimer->stop();
        m_foreground = QRect();
        apply(stateFor(m_cursorY, m_foreground));
    }
}

void FocusOverlayWindow::startTracking()
{
    rebuildGeometry();
    followCursor();
    if (m_highlightForeground) {
        m_foregroundTimer->start();
        updateForegroundRect();
    }
    // Shown and announced only on the first start or after being hidden, so applying settings
    // again does not raise the window each time.
    if (!m_tracking || !isVisible()) {
        m_tracking = true;
        show();
        emit placed();
    }
    if (!m_cursorTimer->isActive()) {
        m_cursorTimer->start();
    }
}

void FocusOverlayWindow::stopTracking()
{
    m_tracking = false;
    m_cursorTimer->stop();
    m_foregroundTimer->stop();
    hide();
}

void FocusOverlayWindow::rebuildGeometry()
{
    QRect desktop;
    for (QScreen *screen : QGuiApplication::screens()) {
        desktop |= screen->geometry();
    }
    // No screens give a null rectangle, and an unchanged one needs no work.
    if (desktop.isNull() || desktop == geometry()) {
        return;
    }
    setGeometry(desktop);
    // Moving the window shifts its origin, so the cursor row and the window in front are converted
    // again.
    apply(stateFor(m_cursorY, m_foreground));
    if (isVisible()) {
        emit placed();
    }
}

void FocusOverlayWindow::followCursor()
{
    const int row = m_cursorSource().y();
    if (row == m_cursorY) {
        // Resting: each look costs a round trip to the window system, so look less often.
        if (++m_stillChecks == kChecksBeforeResting) {
            m_cursorTimer->setInterval(kRestingIntervalMs);
        }
    } else {
        m_stillChecks = 0;
        m_cursorTimer->setInterval(kCursorIntervalMs);
    }
    m_cursorY = row;
    apply(stateFor(m_cursorY, m_foreground));
}

int FocusOverlayWindow::cursorInterval() const
{
    return m_cursorTimer->interval();
}

void FocusOverlayWindow::updateForegroundRect()
{
    m_foreground = m_highlightForeground ? m_foregroundSource() : QRect();
    apply(stateFor(m_cursorY, m_foreground));
}

void FocusOverlayWindow::paintEvent(QPaintEvent *event)
{
    ++m_paintCount;
    QPainter painter(this);
    // Each pixel gets exactly the colour of its fill: the overlay holds nothing else.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Clearing first makes the pixels no fill covers, such as the band, transparent again.
    painter.fillRect(event->rect(), Qt::transparent);
    for (const FocusBand::Fill &fill : FocusBand::fills(m_state)) {
        const QRect area = fill.rect.intersected(event->rect());
        if (area.isEmpty()) {
            continue;
        }
        // The cut-out erases what the whole-overlay fill just painted there.
        if (fill.clear) {
            painter.fillRect(area, Qt::transparent);
            continue;
        }
        QColor color = m_dimColor;
        // Each fill's opacity replaces whatever alpha the dim colour had.
        color.setAlphaF(static_cast<float>(fill.opacity));
        painter.fillRect(area, color);
    }
}
