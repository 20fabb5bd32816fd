#include "ui/widgets/BarChartWidget.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// 420 x 258 gives a plot 200 px high with its baseline at y 224 and 392 px wide from x 14.
const QSize kSize(420, 258);
constexpr int kBaseline = 224;
constexpr int kPlotHeight = 200;
const QColor kRed(255, 107, 107);
const QColor kYellow(249, 253, 34);
const QColor kGreen(73, 255, 136);
const QColor kBlue(79, 168, 255);
const QColor kValueColor(240, 244, 255);
const QColor kLabelColor(150, 160, 180);

// The charts sit on the dark window background.
const QColor kBackground(13, 16, 23);

QImage render(BarChartWidget &chart)
{
    chart.resize(kSize);
    QImage image(kSize, QImage::Format_ARGB32);
    image.fill(kBackground);
    chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QList<BarChartWidget::Item> items(const QList<int> &values)
{
    QList<BarChartWidget::Item> list;
    for (int value : values) {
        list.append({QStringLiteral("d%1").arg(list.size()), value});
    }
    return list;
}

// The centre x of bar i of n.
int barCentre(int i, int n)
{
    const double slot = 392.0 / n;
    return qRound(14 + i * slot + slot / 2);
}

// The first row, from the top, where the column shows the colour; -1 when it never does.
int topOf(const QImage &image, int x, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        if (QColor(image.pixel(x, y)) == colour) {
            return y;
        }
    }
    return -1;
}

// How many pixels of the row show the colour exactly.
int runOf(const QImage &image, int y, const QColor &colour, int from, int to)
{
    int n = 0;
    for (int x = from; x < to; ++x) {
        n += QColor(image.pixel(x, y)) == colour ? 1 : 0;
    }
    return n;
}

// Whether some pixel inside the rectangle is the text colour blended over the background with at least the
// given coverage (thin anti-aliased glyphs rarely reach full coverage; at 80 % the two text colours stay apart).
bool hasTextIn(const QImage &image, const QRect &area, const QColor &colour, double coverage = 0.8)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p(image.pixel(x, y));
            const double r = double(p.red() - kBackground.red()) / (colour.red() - kBackground.red());
            const double g = double(p.green() - kBackground.green()) / (colour.green() - kBackground.green());
            const double b = double(p.blue() - kBackground.blue()) / (colour.blue() - kBackground.blue());
            const double low = qMin(r, qMin(g, b));
            const double high = qMax(r, qMax(g, b));
            if (low >= coverage && high <= 1.02 && high - low < 0.1) {
                return true;
            }
        }
    }
    return false;
}

// The columns in which some pixel of the rows shows text of the colour.
QList<bool> textColumns(const QImage &image, int top, int bottom, const QColor &colour, double coverage = 0.8)
{
    QList<bool> columns(image.width(), false);
    for (int x = 0; x < image.width(); ++x) {
        columns[x] = hasTextIn(image, QRect(x, top, 1, bottom - top + 1), colour, coverage);
    }
    return columns;
}

class CountingChart : public BarChartWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        BarChartWidget::paintEvent(event);
    }
};

} // namespace

class TestBarChartWidget : public QObject {
    Q_OBJECT

private slots:
    void defaults()
    {
        BarChartWidget chart;
        QVERIFY(chart.items().isEmpty());
        QCOMPARE(chart.maximum(), 100);
        QVERIFY(!chart.timeLabels());
        chart.setMaximum(0); // would divide by zero
        QCOMPARE(chart.maximum(), 1);
    }

    void barColour_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("negative") << -3 << kRed;
        QTest::newRow("0") << 0 << kRed;
        QTest::newRow("59") << 59 << kRed;
        QTest::newRow("60") << 60 << kYellow;
        QTest::newRow("79") << 79 << kYellow;
        QTest::newRow("80") << 80 << kGreen;
        QTest::newRow("100") << 100 << kGreen;
        QTest::newRow("101") << 101 << kBlue;
        QTest::newRow("600") << 600 << kBlue;
    }

    void barColour()
    {
        QFETCH(int, value);
        QFETCH(QColor, colour);
        QCOMPARE(BarChartWidget::barColor(value), colour);
    }

    void valueText_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain 79") << 79 << false << QStringLiteral("79");
        QTest::newRow("plain 600") << 600 << false << QStringLiteral("600");
        QTest::newRow("0m") << 0 << true << QStringLiteral("0m");
        QTest::newRow("59m") << 59 << true << QStringLiteral("59m");
        QTest::newRow("1h 0m") << 60 << true << QStringLiteral("1h 0m");
        QTest::newRow("1h 5m, minutes not padded") << 65 << true << QStringLiteral("1h 5m");
        QTest::newRow("10h 0m") << 600 << true << QStringLiteral("10h 0m");
    }

    void valueText()
    {
        QFETCH(int, value);
        QFETCH(bool, time);
        QFETCH(QString, text);
        QCOMPARE(BarChartWidget::valueText(value, time), text);
    }

    // Bars rise from the baseline to value x plot height / maximum, 44 px wide at most, in the colour of the
    // value, with the value above and the label below.
    void scoreBars()
    {
        BarChartWidget chart;
        chart.setItems(items({79, 80, 59}));
        const QImage image = render(chart);
        const QList<QColor> colours = {kYellow, kGreen, kRed};
        const QList<int> values = {79, 80, 59};
        for (int i = 0; i < 3; ++i) {
            const int x = barCentre(i, 3);
            const int expectedTop = kBaseline - values[i] * kPlotHeight / 100;
            const int top = topOf(image, x, colours[i]);
            QVERIFY2(qAbs(top - expectedTop) <= 1, qPrintable(QStringLiteral("bar %1 top %2").arg(i).arg(top)));
            QCOMPARE(QColor(image.pixel(x, kBaseline - 2)), colours[i]);
            QVERIFY(QColor(image.pixel(x, kBaseline + 2)) != colours[i]);
            const int width = runOf(image, (top + kBaseline) / 2, colours[i], x - 60, x + 60);
            QVERIFY2(width >= 42 && width <= 44, qPrintable(QString::number(width)));
            QVERIFY(hasTextIn(image, QRect(x - 40, top - 22, 80, 18), kValueColor));
            QVERIFY(hasTextIn(image, QRect(x - 40, kBaseline + 6, 80, 24), kLabelColor));
        }
    }

    // Narrow slots make narrow bars: half the slot.
    void narrowBars()
    {
        BarChartWidget chart;
        QList<int> values(28, 90);
        chart.setItems(items(values));
        const QImage image = render(chart);
        const int width = runOf(image, kBaseline - 50, kGreen, 14, 14 + 392 / 28);
        QVERIFY2(qAbs(width - 7) <= 1, qPrintable(QString::number(width)));
    }

    // A screen-time bar of 600 minutes on a 480 maximum is drawn at full height, blue, with "10h 0m" above;
    // negative values draw no bar.
    void clampedBars()
    {
        BarChartWidget chart;
        chart.setMaximum(480);
        chart.setTimeLabels(true);
        chart.setItems(items({600, -20}));
        const QImage image = render(chart);
        const int x = barCentre(0, 2);
        const int top = topOf(image, x, kBlue);
        QVERIFY2(qAbs(top - (kBaseline - kPlotHeight)) <= 1, qPrintable(QString::number(top)));
        QVERIFY(hasTextIn(image, QRect(x - 90, top - 22, 180, 18), kValueColor));
        const int empty = barCentre(1, 2);
        QCOMPARE(topOf(image, empty, kRed), -1);
        QVERIFY(hasTextIn(image, QRect(empty - 90, kBaseline - 22, 180, 18), kValueColor)); // its value text
    }

    // Five faint grid lines, a quarter of the plot apart.
    void gridLines()
    {
        BarChartWidget chart;
        chart.setItems(items({0, 0}));
        const QImage image = render(chart);
        const int x = 14 + 392 / 2; // between the two slots' bars
        for (int i = 0; i < 5; ++i) {
            // White at alpha 22 over the background, spread over two rows by anti-aliasing.
            const QColor line(image.pixel(x, kBaseline - i * kPlotHeight / 4));
            QVERIFY2(line.red() > kBackground.red() && line.red() < kBackground.red() + 22,
                     qPrintable(QString::number(i)));
        }
        QCOMPARE(QColor(image.pixel(x, kBaseline - kPlotHeight / 8)), kBackground);
        QCOMPARE(QColor(image.pixel(8, kBaseline)), kBackground); // the lines end 14 px from the sides
        QCOMPARE(QColor(image.pixel(kSize.width() - 8, kBaseline)), kBackground);
    }

    // Without items only the note shows, centred.
    void emptyChart()
    {
        BarChartWidget chart;
        const QImage image = render(chart);
        QVERIFY(hasTextIn(image, QRect(kSize.width() / 2 - 60, kSize.height() / 2 - 10, 120, 20), kLabelColor));
        QCOMPARE(QColor(image.pixel(kSize.width() / 2, kBaseline)), kBackground); // no grid
        QVERIFY(!hasTextIn(image, QRect(0, 0, kSize.width(), kSize.height() / 2 - 14), kLabelColor));

        // The note is the widget's text: the same pixels as drawing it directly.
        QImage expected(kSize, QImage::Format_ARGB32);
        expected.fill(kBackground);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(chart.font());
        painter.setPen(kLabelColor);
        painter.drawText(QRect(QPoint(0, 0), kSize), Qt::AlignCenter, QStringLiteral("No report data yet"));
        painter.end();
        QCOMPARE(image, expected);
    }

    // Texts are never cut at the edges of their slots, and on narrow slots they shrink rather than run into each
    // other: long time values over seven narrow bars, and a long date label over one slot with empty neighbours.
    void textsFitTheirSlots()
    {
        BarChartWidget chart;
        chart.setMaximum(480);
        chart.setTimeLabels(true);
        QList<BarChartWidget::Item> week;
        for (const char *day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}) {
            week.append({QString::fromLatin1(day), 475}); // "7h 55m"
        }
        chart.setItems(week);
        chart.resize(240, kSize.height());
        QImage image(chart.size(), QImage::Format_ARGB32);
        image.fill(kBackground);
        chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const double slot = (240 - 28) / 7.0;
        const int top = qRound(224 - 475 * 200 / 480.0);
        const QList<bool> values = textColumns(image, top - 22, top - 4, kValueColor);
        const QList<bool> inked = textColumns(image, top - 22, top - 4, kValueColor, 0.15); // faint edges too
        for (int i = 0; i < 7; ++i) {
            const int centre = qRound(14 + i * slot + slot / 2);
            QVERIFY2(values.mid(qRound(centre - slot / 2), qRound(slot)).contains(true),
                     qPrintable(QString::number(i)));
            if (i < 6) {
                // Each text stays within its slot, so the boundary between two slots is free of ink.
                const int boundary = qRound(14 + (i + 1) * slot);
                QVERIFY2(!inked[boundary - 1] || !inked[boundary] || !inked[boundary + 1],
                         qPrintable(QStringLiteral("values %1 and %2 touch").arg(i).arg(i + 1)));
            }
        }

        chart.setTimeLabels(false);
        QList<BarChartWidget::Item> month(30, {QString(), 90});
        month[0].label = QStringLiteral("Nov 13");
        month[5].label = QStringLiteral("Nov 18");
        chart.setItems(month);
        chart.resize(700, kSize.height());
        image = QImage(chart.size(), QImage::Format_ARGB32);
        image.fill(kBackground);
        chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QList<bool> labels = textColumns(image, 230, 254, kLabelColor);
        const double monthSlot = (700 - 28) / 30.0;
        const int slotEnd = qRound(14 + monthSlot);
        const QList<bool> first = labels.mid(0, slotEnd + 40);
        const int width = static_cast<int>(first.lastIndexOf(true) - first.indexOf(true)) + 1;
        QVERIFY2(width > monthSlot, qPrintable(QString::number(width))); // wider than its slot, and not cut
        QVERIFY(labels.mid(slotEnd, 10).contains(true));
    }

    // Each setter repaints.
    void settersRepaint()
    {
        CountingChart chart;
        chart.resize(kSize);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        int before = chart.paints;
        chart.setItems(items({50}));
        QTRY_VERIFY(chart.paints > before);
        before = chart.paints;
        chart.setMaximum(480);
        QTRY_VERIFY(chart.paints > before);
        before = chart.paints;
        chart.setTimeLabels(true);
        QTRY_VERIFY(chart.paints > before);
    }
};

QTEST_MAIN(TestBarChartWidget)
#include "tst_barchartwidget.moc"
