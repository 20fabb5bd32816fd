#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

// A labelled bar chart: one bar per item, left to right, each coloured by its value, with the value above
// it and the label below. Values can be shown as minutes and hours.
class BarChartWidget : public QWidget {
    Q_OBJECT

public:
    struct Item {
        QString label;
        int value = 0;
    };

    explicit BarChartWidget(QWidget *parent = nullptr);

    QList<Item> items() const { return m_items; }
    void setItems(const QList<Item> &items);
    int maximum() const { return m_maximum; }
    // The value drawn at full height; at least 1.
    void setMaximum(int maximum);
    bool timeLabels() const { return m_timeLabels; }
    void setTimeLabels(bool timeLabels);

    // The colour of a bar for a raw value: red below 60, yellow up to 79, green up to 100, blue above.
    static QColor barColor(int value);
    // The text above a bar: the number, or with time labels "45m" below an hour and "1h 5m" from an hour up.
    static QString valueText(int value, bool timeLabels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct TextFonts {
        QFont values;
        QFont labels;
    };
    // The fonts of the value texts and of the labels for bars `slot` pixels apart.
    TextFonts textFonts(qreal slot) const;

    QList<Item> m_items;
    int m_maximum = 100;
    bool m_timeLabels = false;
};
