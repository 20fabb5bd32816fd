/*
 * Builds a plate of coloured dots in unit coordinates and paints it scaled onto a card. rebuild()
 * turns the current number into a glyph outline centred at the origin and lays a jittered grid of
 * dots over the disc. Dots inside the outline take the orange palette and the rest the green one.
 * rebuild() must run after the number changes, since paintEvent only maps the stored dots to
 * pixels.
 */
#include "ui/vision/IshiharaPlate.h"

#include "ui/vision/ChartCard.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

namespace {

constexpr int kMinimumSide = 260;
constexpr int kGridSteps = 21; // rows and columns from -1.0 to 1.0
constexpr double kGridStep = 0.1;
constexpr double kJitter = kGridStep * 0.55;
constexpr double kDiscLimit = 0.97; // squared distance from the centre beyond which no dot is placed
constexpr double kDigitWidth = 1.6;
constexpr double kDigitHeight = 1.15;

QFont digitFont()
{
    // A heavy sans-serif outline gives strokes two dots wide, which keeps the digit readable.
    QFont font(QStringLiteral("DejaVu Sans"));
    // When that family is not installed, the style hint lets another sans-serif font be picked.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(100);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

IshiharaPlate::IshiharaPlate(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(kMinimumSide, kMinimumSide);
    rebuild();
}

const QList<QColor> &IshiharaPlate::digitPalette()
{
    static const QList<QColor> palette = {QColor(214, 108, 50), QColor(232, 132, 62), QColor(196, 92, 44)};
    return palette;
}

const QList<QColor> &IshiharaPlate::backgroundPalette()
{
    static const QList<QColor> palette = {QColor(120, 156, 94), QColor(96, 138, 82), QColor(150, 178, 112),
                                          QColor(108, 150, 108)};
    return palette;
}

void IshiharaPlate::rebuild()
{
    m_dots.clear();
    m_digitShape = QPainterPath();
    QPainterPath path;
    path.addText(0, 0, digitFont(), QString::number(m_number));
    const QRectF bounds = path.boundingRect();
    // An empty outline leaves the plate with no dots, so only the card is drawn.
    if (bounds.width() <= 0 || bounds.height() <= 0) {
        update();
        return;
    }
    // One factor serves both axes, which keeps the glyph's proportions while it fits the box.
    const qreal factor = qMin(kDigitWidth / bounds.width(), kDigitHeight / bounds.height());
    const QTransform toPlate =
        QTransform::fromTranslate(-bounds.center().x(), -bounds.center().y()) * QTransform::fromScale(factor, factor);
    m_digitShape = toPlate.map(path);

    // Seeded from the number, so the same digit always yields the same dots.
    QRandomGenerator random(static_cast<quint32>(m_number) * 2654435761u + 101u);
    for (int row = 0; row < kGridSteps; ++row) {
        const double y0 = -1.0 + row * kGridStep;
        for (int column = 0; column < kGridSteps; ++column) {
            const double x0 = -1.0 + column * kGridStep;
            const double u1 = random.generateDouble();
            const double u2 = random.generateDouble();
            // Offsets stay within ±0.0275 of the grid point. Both draws happen before the disc
            // test, so skipped cells still use up their numbers.
            const double x = x0 + (u1 - 0.5) * kJitter;
            const double y = y0 + (u2 - 0.5) * kJitter;
            if (x * x + y * y > kDiscLimit) {
                continue;
            }
            Dot dot;
            dot.x = x;
            dot.y = y;
            // Radii run from 0.05 to 0.068 plate units.
            dot.radius = (0.5 + 0.18 * random.generateDouble()) * kGridStep;
            const QList<QColor> &palette = m_digitShape.contains(QPointF(x, y)) ? digitPalette() : backgroundPalette();
            dot.color = palette.at(static_cast<int>(random.bounded(static_cast<quint32>(palette.size()))));
            m_dots.append(dot);
        }
    }
    update();
}

QSize IshiharaPlate::sizeHint() const
{
    return minimumSize();
}

void IshiharaPlate::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF card = paintChartCard(painter, size(), 8, 20, cardColor());

    // r maps plate units to pixels, so a dot at distance 1 would sit 6 pixels inside the card's
    // shorter side. paintChartCard has already cleared the pen, so the dots have no outline.
    const qreal r = qMin(card.width(), card.height()) / 2 - 6;
    const QPointF centre = card.center();
    for (const Dot &dot : m_dots) {
        painter.setBrush(dot.color);
        painter.drawEllipse(centre + QPointF(dot.x, dot.y) * r, dot.radius * r, dot.radius * r);
    }
}
