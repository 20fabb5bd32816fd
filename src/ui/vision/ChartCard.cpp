/*
 * Paints a borderless rounded card inset on every side; a 300 by 200 widget with inset 8 gives the
 * card (8, 8, 284, 184).
 */
#include "ui/vision/ChartCard.h"

#include <QPainter>

QRectF paintChartCard(QPainter &painter, const QSize &size, qreal inset, qreal radius, const QColor &color)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(inset, inset, size.width() - 2 * inset, size.height() - 2 * inset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(card, radius, radius);
    return card;
}
