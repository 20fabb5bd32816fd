#pragma once

#include <QColor>
#include <QRectF>
#include <QSize>

class QPainter;

// Fills the rounded card the vision charts are drawn on, `inset` pixels inside a widget of the given size, with
// no outline, and leaves the painter anti-aliased. Returns the card's rectangle.
QRectF paintChartCard(QPainter &painter, const QSize &size, qreal inset, qreal radius, const QColor &color);
