#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QPushButton;

// The strip with "Dark" and "Gray" that shows over the title bar of the window under the cursor. Its buttons
// apply the two presets to the whole screen; they do not change the window below.
class MagicToolbar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 36;
    // The title zone's height where the window manager does not say how tall the title bar is.
    static constexpr int kTitleZone = 32;

    enum class Placement { Left, Center, Right };

    explicit MagicToolbar(QWidget *parent = nullptr);

    // Where the strip goes over a window whose frame (title bar included) is `frame`.
    static QPoint position(const QRect &frame, Placement placement, int offset);
    static Placement placementFor(const QString &setting);
    // The rows of a window's frame that count as its title bar: the frame's top edge down to `frameTop` pixels
    // (kTitleZone when unknown); empty for a window without a frame.
    static QRect titleZone(const QRect &frame, int frameTop);
    // The buttons' style for the configured colour: its darker shade, the colour itself under the mouse.
    static QString styleFor(const QColor &color);

    void setColor(const QColor &color);
    QPushButton *darkButton() const { return m_dark; }
    QPushButton *grayButton() const { return m_gray; }

signals:
    void darkRequested();
    void grayRequested();

private:
    QPushButton *m_dark;
    QPushButton *m_gray;
    QColor m_color;
};
