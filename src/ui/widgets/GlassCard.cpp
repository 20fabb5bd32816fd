/*
 * Paints a rounded translucent card in three layers over one outline: a diagonal fill, a vertical
 * sheen and a gradient edge pen. Every alpha and the pen width are raised when the card is strong.
 * The search highlight is read from a dynamic property while painting; event() repaints when that
 * property changes.
 */
#include "ui/widgets/GlassCard.h"

#include "ui/widgets/AppTheme.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

GlassCard::GlassCard(QWidget *parent) : QFrame(parent)
{
    // Lets the area outside the rounded outline show what lies behind the card instead of a filled
    // rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void GlassCard::setStrong(bool strong)
{
    // An unchanged value returns early, so no repaint is queued.
    if (strong == m_strong) {
        return;
    }
    m_strong = strong;
    update();
}

bool GlassCard::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == AppTheme::kSearchHighlightProperty) {
        update();
    }
    return QFrame::event(event);
}

void GlassCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel on each side so the antialiased edge pen is not cut off at the widget's
    // border.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath outline;
    outline.addRoundedRect(r, 24, 24);

    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0, AppTheme::kPrimaryLight.lighter(m_strong ? 130 : 110));
    fill.setColorAt(0.32, QColor(255, 255, 255, m_strong ? 70 : 42));
    fill.setColorAt(1, m_strong ? QColor(33, 20, 47, 230) : QColor(21, 26, 34, 215));
    painter.fillPath(outline, fill);

    QLinearGradient sheen(r.topLeft(), r.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, m_strong ? 28 : 18));
    sheen.setColorAt(1, QColor(0, 0, 0, m_strong ? 36 : 20));
    painter.fillPath(outline, sheen);

    QLinearGradient edge(r.topLeft(), r.bottomRight());
    edge.setColorAt(0, QColor(255, 255, 255, m_strong ? 92 : 56));
    edge.setColorAt(0.45, QColor(128, 56, 181, m_strong ? 180 : 120));
    edge.setColorAt(1, QColor(155, 91, 211, m_strong ? 160 : 90));
    painter.setPen(QPen(QBrush(edge), m_strong ? 1.6 : 1.2));
    painter.drawPath(outline);

    if (property(AppTheme::kSearchHighlightProperty).toBool()) {
        QPainterPath ring;
        // The ring is inset a further 1.5 pixels with a radius one smaller (23 against 24), so it
        // follows the curve just inside the edge.
        ring.addRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 23, 23);
        painter.setPen(QPen(QColor(226, 196, 255), 3));
        painter.drawPath(ring);
    }
}
