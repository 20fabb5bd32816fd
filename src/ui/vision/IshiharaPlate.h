#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QWidget>

// A colour plate: a disc of orange dots forming a digit among green dots. The dots of a number come from a
// generator seeded by that number, so a plate looks the same every time it is shown.
class IshiharaPlate : public QWidget {
    Q_OBJECT

public:
    // A dot in plate units: the plate's disc is the unit circle.
    struct Dot {
        double x = 0.0;
        double y = 0.0;
        double radius = 0.0;
        QColor color;
    };

    explicit IshiharaPlate(QWidget *parent = nullptr);

    int number() const { return m_number; }
    // Sets the hidden number; call rebuild() to lay out its dots.
    void setNumber(int number) { m_number = number; }
    // Lays out the dots for the current number and repaints.
    void rebuild();
    const QList<Dot> &dots() const { return m_dots; }
    // The outline of the digit in plate units, as the last rebuild() laid it out.
    const QPainterPath &digitShape() const { return m_digitShape; }

    static const QList<QColor> &digitPalette();
    static const QList<QColor> &backgroundPalette();
    static QColor cardColor() { return QColor(246, 246, 240); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_number = 5;
    QList<Dot> m_dots;
    QPainterPath m_digitShape;
};
