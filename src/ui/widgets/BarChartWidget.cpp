#include "ui/widgets/BarChartWidget.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr qreal kSideMargin = 14;
constexpr qreal kTopMargin = 24;
constexpr qreal kVerticalMargins = 58; // above the plot and below it, for the labels
constexpr qreal kMaxBarWidth = 44;
constexpr int kGridLines = 5;
constexpr qreal kFallbackPointSize = 9.0; // for a font sized in pixels
constexpr qreal kMinPointSize = 7.5;
constexpr qreal kSmallestPointSize = 6.0; // texts never shrink below this to fit narrow slots
constexpr qreal kTextGap = 2;             // kept free on each side of a text that has to fit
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
        return tr("%1m").arg(value);
    }
    return tr("%1h %2m").arg(value / 60).arg(value % 60);
}

BarChartWidget::TextFonts BarChartWidget::textFonts(qreal slot) const
{
    QFont font = this->font();
    const qreal pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : kFallbackPointSize;
    font.setPointSizeF(qMax(kMinPointSize, pointSize - 1.5));

    // Texts are centred on their bars and may run over the edges of their slots, but never past the midpoint to
    // the next text (or the widget's edge): a value has its own slot; a label also takes the slots of the empty
    // labels around it. When a text would need more, the texts of its row get smaller, down to a floor.
    const QFontMetricsF metrics(font);
    const int n = static_cast<int>(m_items.size());
    qreal valueFit = 1.0;
    qreal labelFit = 1.0;
    int previousLabel = -1;
    for (int i = 0; i < n; ++i) {
        const qreal valueWidth = metrics.horizontalAdvance(valueText(m_items.at(i).value, m_timeLabels));
        valueFit = qMin(valueFit, (slot - 2 * kTextGap) / qMax<qreal>(1, valueWidth));
        if (m_items.at(i).label.isEmpty()) {
            continue;
        }
        int next = i + 1;
        while (next < n && m_items.at(next).label.isEmpty()) {
            ++next;
        }
        const qreal roomBefore = previousLabel < 0 ? kSideMargin + slot * (i + 0.5) : slot * (i - previousLabel) / 2;
        const qreal roomAfter = next >= n ? kSideMargin + slot * (n - i - 0.5) : slot * (next - i) / 2;
        const qreal halfWidth = metrics.horizontalAdvance(m_items.at(i).label) / 2;
        labelFit = qMin(labelFit, (qMin(roomBefore, roomAfter) - kTextGap) / qMax<qreal>(0.5, halfWidth));
        previousLabel = i;
    }
    const auto shrunk = [&font](qreal fit) {
        QFont smaller = font;
        if (fit < 1.0) {
            smaller.setPointSizeF(qMax(kSmallestPointSize, font.pointSizeF() * fit));
        }
        return smaller;
    };
    return {shrunk(valueFit), shrunk(labelFit)};
}

void BarChartWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    const qreal h = height();
    if (m_items.isEmpty()) {
        painter.setPen(kLabelColor);
        painter.drawText(rect(), Qt::AlignCenter, tr("No report data yet"));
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

    const qreal slot = plotWidth / m_items.size();
    const TextFonts fonts = textFonts(slot);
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
        painter.setFont(fonts.values);
        painter.drawText(QRectF(x - half, top - 22, slot, 18), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip,
                         valueText(item.value, m_timeLabels));
        painter.setPen(kLabelColor);
        painter.setFont(fonts.labels);
        painter.drawText(QRectF(x - half, baseline + 6, slot, 24), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                         item.label);
    }
}
