/*
 * Draws the tumbling E: paintEvent lays the chart card, moves the origin to the widget's centre,
 * turns it by the direction in quarter turns and fills the four bars that letterBars gives for the
 * height letterHeight works out.
 */
#include "ui/vision/TumblingE.h"

#include "ui/vision/ChartCard.h"

#include <QPainter>

namespace {

constexpr int kMinimumSide = 240;
constexpr qreal kCardInset = 10;
constexpr qreal kLetterShare = 0.62; // of the card's shorter side at scale 1

} // namespace

TumblingE::TumblingE(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(kMinimumSide, kMinimumSide);
}

void TumblingE::setDirection(int direction)
{
    // The double modulo keeps any input in 0..3: -1 gives ((-1 % 4) + 4) % 4 = 3, and 6 gives 2.
    m_direction = ((direction % 4) + 4) % 4;
    update();
}

void TumblingE::setScale(double scale)
{
    m_scale = scale;
    update();
}

QList<QRectF> TumblingE::letterBars(qreal height)
{
    const qreal a = height;
    const qreal d = -a / 2;
    const qreal t = a / 5;
    // With height 10 the bars are 2 thick: spine (-5,-5,2,10), top (-5,-5,10,2), middle
    // (-5,-1,10,2), bottom (-5,3,10,2).
    return {QRectF(d, d, t, a), QRectF(d, d, a, t), QRectF(d, -t / 2, a, t), QRectF(d, a + d - t, a, t)};
}

qreal TumblingE::letterHeight(const QSizeF &widgetSize, double scale)
{
    return qMin(widgetSize.width() - 2 * kCardInset, widgetSize.height() - 2 * kCardInset) * kLetterShare * scale;
}

QSize TumblingE::sizeHint() const
{
    return minimumSize();
}

void TumblingE::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintChartCard(painter, size(), kCardInset, 20, Qt::white);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_direction * 90.0); // clockwise on screen, so 1 opens downwards
    painter.setBrush(QColor(20, 20, 20));
    for (const QRectF &bar : letterBars(letterHeight(size(), m_scale))) {
        painter.drawRect(bar);
    }
}
