/*
 * Builds the frameless strip with the Dark and Gray buttons, which only re-emit their clicks as
 * signals. Static helpers work out where the strip sits over a window frame and which rows of that
 * frame count as its title bar. setColor restyles both buttons from one colour.
 */
#include "ui/magic/MagicToolbar.h"

#include <QHBoxLayout>
#include <QPushButton>

MagicToolbar::MagicToolbar(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_dark(new QPushButton(tr("Dark"))), m_gray(new QPushButton(tr("Gray")))
{
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowTitle(tr("Glarewell toolbar"));
    setFixedSize(kWidth, kHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addWidget(m_dark);
    layout->addWidget(m_gray);
    // The buttons take no focus either, so a click does not move keyboard focus to the strip.
    m_dark->setFocusPolicy(Qt::NoFocus);
    m_gray->setFocusPolicy(Qt::NoFocus);
    connect(m_dark, &QPushButton::clicked, this, &MagicToolbar::darkRequested);
    connect(m_gray, &QPushButton::clicked, this, &MagicToolbar::grayRequested);
}

QPoint MagicToolbar::position(const QRect &frame, Placement placement, int offset)
{
    const int left = frame.left();
    const int right = frame.left() + frame.width(); // the edge as Windows gives it: one past the last column
    const int y = frame.top() + 4;
    switch (placement) {
    case Placement::Left:
        return QPoint(left + 8 + offset, y);
    case Placement::Right:
        // Example: a frame at x 100 with width 800 has right 900. Right puts the strip at 900 -
        // 160 - 8 = 732, minus the offset, and Center puts it at (100 + 900) / 2 - 80 = 420, plus
        // the offset.
        return QPoint(right - kWidth - 8 - offset, y);
    case Placement::Center:
        break;
    }
    return QPoint((left + right) / 2 - kWidth / 2 + offset, y);
}

MagicToolbar::Placement MagicToolbar::placementFor(const QString &setting)
{
    if (setting == QLatin1String("left")) {
        return Placement::Left;
    }
    if (setting == QLatin1String("right")) {
        return Placement::Right;
    }
    // Any other setting, an empty one included, centres the strip.
    return Placement::Center;
}

QRect MagicToolbar::titleZone(const QRect &frame, int frameTop)
{
    // A frameTop of 0 stands for a window without a frame, which has no title zone; a negative one
    // falls back to kTitleZone + 1 rows.
    if (frameTop == 0 || frame.isEmpty()) {
        return {};
    }
    // The design's zone reaches down to 32 pixels below the top, both ends included.
    const int height = frameTop > 0 ? frameTop : kTitleZone + 1;
    return QRect(frame.left(), frame.top(), frame.width() + 1, height);
}

QString MagicToolbar::styleFor(const QColor &color)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; padding: 4px "
                          "8px; font-size: 12px; }QPushButton:hover { background: %2; }")
        .arg(color.darker(120).name(), color.name());
}

void MagicToolbar::setColor(const QColor &color)
{
    // The first call always restyles, since m_color starts as an invalid colour.
    if (color == m_color) {
        return;
    }
    m_color = color;
    setStyleSheet(styleFor(color));
}
