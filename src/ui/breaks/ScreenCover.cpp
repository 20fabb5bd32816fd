/*
 * Covers one screen with a frameless, top-most black window whose window opacity sets how dark the
 * screen looks, and refits it to that screen whenever the screen's geometry changes.
 */
#include "ui/breaks/ScreenCover.h"

#include <QPainter>
#include <QScreen>

ScreenCover::ScreenCover(QScreen *screen, qreal opacity)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_screen(screen)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(opacity);
    fitToScreen();
    // Full-screen state lifts the cover above panels and docks on that screen.
    setWindowState(Qt::WindowFullScreen);
    connect(screen, &QScreen::geometryChanged, this, &ScreenCover::fitToScreen);
}

void ScreenCover::fitToScreen()
{
    // Moves the window to its screen first, so the geometry that follows is applied on that
    // screen.
    setScreen(m_screen);
    setGeometry(m_screen->geometry());
}

void ScreenCover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}
