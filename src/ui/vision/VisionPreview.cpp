/*
 * Paints the two static charts: paintEvent draws the white card, clips to the area inside it,
 * moves the origin to the centre and hands a side length to the helper for the chosen chart, which
 * draws around the origin.
 */
#include "ui/vision/VisionPreview.h"

#include "ui/vision/ChartCard.h"

#include <QPainter>
#include <QtMath>

namespace {

constexpr int kMinimumSide = 280;
constexpr qreal kCentreDotDiameter = 9.0;

void drawAstigmatismFan(QPainter &painter, qreal side)
{
    QPen pen(QColor(26, 26, 26, 190), 2.4);
    painter.setPen(pen);
    // Each line spans 2r, i.e. 0.8 of side: on a 280-pixel widget side is 252, r is 100.8 and a
    // line is about 202 long.
    const qreal r = side / 2.5;
    for (int degrees = 0; degrees < 180; degrees += 10) {
        const qreal angle = qDegreesToRadians(static_cast<qreal>(degrees));
        const QPointF end(r * qCos(angle), r * qSin(angle));
        painter.drawLine(-end, end);
    }
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(0, 0), kCentreDotDiameter / 2, kCentreDotDiameter / 2);
}

void drawAmslerGrid(QPainter &painter, qreal side)
{
    const qreal g = side - 26;
    const qreal h0 = -g / 2;
    const QColor colour(20, 20, 20, 160);
    for (int i = 0; i <= 14; ++i) {
        const qreal p = h0 + i * g / 14;
        painter.setPen(QPen(colour, i == 7 ? 2.4 : 1.0));
        painter.drawLine(QPointF(p, h0), QPointF(p, -h0));
        painter.drawLine(QPointF(h0, p), QPointF(-h0, p));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(0, 0), kCentreDotDiameter / 2, kCentreDotDiameter / 2);
}

} // namespace

VisionPreview::VisionPreview(Chart chart, QWidget *parent) : QWidget(parent), m_chart(chart)
{
    setMinimumSize(kMinimumSide, kMinimumSide);
}

QSize VisionPreview::sizeHint() const
{
    return minimumSize();
}

void VisionPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintChartCard(painter, size(), 14, 24, Qt::white);
    const qreal w = width();
    const qreal h = height();

    // Keeps both charts inside the card's 24-pixel inset, whatever their size.
    painter.setClipRect(QRectF(24, 24, w - 48, h - 48));
    painter.translate(w / 2, h / 2);
    const qreal side = qMin(w - 28, h - 28);
    if (m_chart == Astigmatism) {
        drawAstigmatismFan(painter, side);
    } else {
        drawAmslerGrid(painter, side);
    }
}
