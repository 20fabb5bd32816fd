#pragma once

#include <QList>
#include <QRectF>
#include <QWidget>

// A letter E on a white card, turned to open right (0), down (1), left (2) or up (3), drawn at a fraction
// of its full size for the acuity test.
class TumblingE : public QWidget {
    Q_OBJECT

public:
    explicit TumblingE(QWidget *parent = nullptr);

    int direction() const { return m_direction; }
    void setDirection(int direction);
    double scale() const { return m_scale; }
    void setScale(double scale);

    // The four bars of an E of the given height that opens to the right, centred on the origin: spine, top,
    // middle and bottom bar.
    static QList<QRectF> letterBars(qreal height);
    // The height of the letter on a widget of this size at this scale.
    static qreal letterHeight(const QSizeF &widgetSize, double scale);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_direction = 0;
    double m_scale = 1.0;
};
