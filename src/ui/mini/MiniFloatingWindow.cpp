/*
 * Draws the small countdown panel from two stored values, the remaining and the total
 * milliseconds, which setRemaining updates. Static helpers turn these values into the "mm:ss"
 * text, the bar's fill width and the panel's position. paintEvent uses the same helpers, so the
 * repaint test in setRemaining matches what is drawn.
 */
#include "ui/mini/MiniFloatingWindow.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

MiniFloatingWindow::MiniFloatingWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowTitle(QCoreApplication::translate("MiniFloatingWindow", "Glarewell countdown"));
    setFixedSize(kWidth, kHeight);
}

QString MiniFloatingWindow::countdownText(qint64 remainingMs)
{
    // Values below one second, negative ones included, read as zero; 125000 ms gives 125 s, which
    // shows as "02:05".
    const qint64 seconds = remainingMs < 1000 ? 0 : remainingMs / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int MiniFloatingWindow::fillWidth(qint64 remainingMs, qint64 totalMs, int trackWidth)
{
    // A zero total or nothing left gives an empty bar, and a remaining time above the total is
    // clamped to a full bar. Example: 30000 of 60000 ms on a 156-pixel track fills 78 pixels.
    if (totalMs <= 0 || remainingMs <= 0) {
        return 0;
    }
    const double fraction = std::min(1.0, static_cast<double>(remainingMs) / static_cast<double>(totalMs));
    return static_cast<int>(fraction * trackWidth);
}

QPoint MiniFloatingWindow::cornerOf(const QRect &available)
{
    // QRect::right() is the last column inside the area, so the panel's left edge sits kWidth plus
    // kMargin to the left of it.
    return QPoint(available.right() - kWidth - kMargin, available.top() + kMargin);
}

void MiniFloatingWindow::setRemaining(qint64 remainingMs, qint64 totalMs)
{
    // Only a change of what is shown repaints: the text changes once a second.
    const bool same = countdownText(remainingMs) == countdownText(m_remaining) &&
                      fillWidth(remainingMs, totalMs, kWidth - 24) == fillWidth(m_remaining, m_total, kWidth - 24);
    // The old values are compared before they are overwritten. kWidth - 24 is the same track width
    // paintEvent uses, because the panel's size is fixed.
    m_remaining = remainingMs;
    m_total = totalMs;
    if (!same) {
        update();
    }
}

void MiniFloatingWindow::setProgressStyle(bool progress)
{
    if (progress != m_progress) {
        m_progress = progress;
        update();
    }
}

void MiniFloatingWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    const QRectF panel(2, 2, w - 4, h - 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 35, 220));
    painter.drawRoundedRect(panel, 12, 12);

    const QString text = countdownText(m_remaining);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setWeight(QFont::Bold);
    if (!m_progress) {
        font.setPixelSize(22);
        painter.setFont(font);
        painter.drawText(panel, Qt::AlignCenter, text);
        return;
    }
    // Progress style: smaller digits in the upper part, then a 6-pixel track near the bottom, with
    // the fill drawn over it from the left end.
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(QRectF(10, 8, w - 20, h - 26), Qt::AlignCenter, text);
    const int track = w - 24;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 60, 65));
    painter.drawRoundedRect(QRectF(12, h - 16, track, 6), 4, 4);
    painter.setBrush(QColor(0, 180, 120));
    painter.drawRoundedRect(QRectF(12, h - 16, fillWidth(m_remaining, m_total, track), 6), 4, 4);
}
