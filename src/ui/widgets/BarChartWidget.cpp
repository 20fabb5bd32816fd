#include "ui/widgets/BarChartWidget.h"

#include <QPainter>

namespace {

constexpr qreal kSideMargin = 14;
constexpr qreal kTopMargin = 24;
constexpr qreal kVerticalMargins = 58; // above the plot and below it, for the labels
constexpr qreal kMaxBarWidth = 44;
constexpr int kGridLines = 5;
const QColor kLabelColor(150, 160, 180);
const QColor kValueColor(240, 244, 255);

} // namespace

BarChartWidget::BarChartWidget(QWidget *parent) : QWidget(parent) {}

void BarChartWidget::setItems(const QList<Item> &items)
{
    m_items = items;
    update();
}

void BarChartWidget::setMaximum(int maximum)
{
    m_maximum = qMax(1, maximum);
    update();
}

void BarChartWidget::setTimeLabels(bool timeLabels)
{
    m_timeLabels = timeLabels;
    update();
}

QColor BarChartWidget::barColor(int value)
{
    if (value < 60) {
        return QColor(255, 107, 107);
    }
    if (value < 80) {
        return QColor(249, 253, 34);
    }
    if (value <= 100) {
        return QColor(73, 255, 136);
    }
    return QColor(79, 168, 255);
}

QString BarChartWidget::valueText(int value, bool timeLabels)
{
    if (!timeLabels) {
        return QString::number(value);
    }
    if (value < 60) {
        return QStringLiteral("%1m").arg(value);
    }
    return QStringLiteral("%1h %2m").arg(value / 60).arg(value % 60);
}

void BarChartWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    const qreal h = height();
    if (m_items.isEmpty()) {
        painter.setPen(kLabelColor);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No report data yet"));
        return;
    }

    const qreal plotHeight = h - kVerticalMargins;
    const qreal baseline = plotHeight + kTopMargin;
    const qreal plotWidth = w - 2 * kSideMargin;

    painter.setPen(QPen(QColor(255, 255, 255, 22), 1));
    for (int i = 0; i < kGridLines; ++i) {
        const qreal y = baseline - i * plotHeight * 0.25;
        painter.drawLine(QPointF(kSideMargin, y), QPointF(w - kSideMargin, y));
    }

    QFont font = painter.font();
    const qreal pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    font.setPointSizeF(qMax(7.5, pointSize - 1.5));
    painter.setFont(font);

    const qreal slot = plotWidth / m_items.size();
    const qreal half = slot / 2;
    const qreal barWidth = qMin(half, kMaxBarWidth);
    for (int i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        const qreal x = kSideMargin + i * slot + half;
        const qreal barHeight = qBound(0, item.value, m_maximum) * plotHeight / m_maximum;
        const qreal top = baseline - barHeight;
        if (barHeight > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(barColor(item.value));
            painter.drawRoundedRect(QRectF(x - barWidth / 2, top, barWidth, barHeight), 6, 6);
        }
        painter.setPen(kValueColor);
        painter.drawText(QRectF(x - half, top - 22, slot, 18), Qt::AlignHCenter | Qt::AlignBottom,
                         valueText(item.value, m_timeLabels));
        painter.setPen(kLabelColor);
        painter.drawText(QRectF(x - half, baseline + 6, slot, 24), Qt::AlignHCenter | Qt::AlignTop, item.label);
    }
}
