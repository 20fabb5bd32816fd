/*
 * Tests MiniFloatingWindow's static helpers and its painting. countdownText formats milliseconds,
 * fillWidth turns remaining time into a bar width, and cornerOf places the panel in the available
 * screen area. A grabbed image then checks the bar colours for both progress styles.
 */
#include "ui/mini/MiniFloatingWindow.h"

#include <QImage>
#include <QtTest>

// The countdown panel: its text, its bar and where it goes.
class TestMiniFloatingWindow : public QObject {
    Q_OBJECT

private slots:
    void countdownText_data()
    {
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<QString>("text");
        // Milliseconds are cut down to whole seconds and shown as mm:ss. For example, 125400 ms is
        // 125 s, giving "02:05", and 999 ms gives "00:00". Minutes are not capped, so 6000 s gives
        // "100:00".
        QTest::newRow("two minutes five") << qint64(125400) << "02:05";
        QTest::newRow("under a second") << qint64(999) << "00:00";
        QTest::newRow("nothing") << qint64(0) << "00:00";
        QTest::newRow("a hundred minutes") << qint64(6000000) << "100:00";
        QTest::newRow("59 seconds") << qint64(59999) << "00:59";
    }
    void countdownText()
    {
        QFETCH(qint64, remaining);
        QFETCH(QString, text);
        QCOMPARE(MiniFloatingWindow::countdownText(remaining), text);
    }

    void fillWidth_data()
    {
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("width");
        // The width is proportional to the share remaining: 600000/1200000 of 156 is 78. Remaining
        // time above the total clamps to the full 156. A total of 0, or nothing remaining, gives
        // 0.
        QTest::newRow("half") << qint64(600000) << qint64(1200000) << 78;
        QTest::newRow("all") << qint64(1200000) << qint64(1200000) << 156;
        QTest::newRow("more than the interval") << qint64(2400000) << qint64(1200000) << 156;
        QTest::newRow("interval of 0") << qint64(600000) << qint64(0) << 0;
        QTest::newRow("timer stopped") << qint64(0) << qint64(1200000) << 0;
    }
    void fillWidth()
    {
        QFETCH(qint64, remaining);
        QFETCH(qint64, total);
        QFETCH(int, width);
        QCOMPARE(MiniFloatingWindow::fillWidth(remaining, total, 156), width);
    }

    // The top-right corner of the available area, clear of a panel at the top or right.
    void corner_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("corner");
        // x lies 193 left of the available right edge: 1280→1087, 1232→1039, and 1920+1280 =
        // 3200→3007. y is the available top plus 12.
        QTest::newRow("whole screen") << QRect(0, 0, 1280, 800) << QPoint(1087, 12);
        QTest::newRow("panel at the top") << QRect(0, 30, 1280, 770) << QPoint(1087, 42);
        QTest::newRow("panel on the right") << QRect(0, 0, 1232, 800) << QPoint(1039, 12);
        QTest::newRow("screen right of the primary") << QRect(1920, 0, 1280, 1024) << QPoint(3007, 12);
    }
    void corner()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, corner);
        QCOMPARE(MiniFloatingWindow::cornerOf(available), corner);
    }

    // The bar shows the share still remaining: green up to the fill, the track's grey after it.
    void barIsPainted()
    {
        MiniFloatingWindow window;
        // Half the interval remains, so the fill covers the first 78 of the bar's pixels.
        window.setRemaining(600000, 1200000);
        const QImage image = window.grab().toImage();
        // A row 13 px above the bottom, inside the bar. x = 52 lies within the fill and x = 132
        // lies past it, in the grey track.
        const int row = MiniFloatingWindow::kHeight - 13;
        QCOMPARE(image.pixelColor(12 + 40, row).rgb(), QColor(0, 180, 120).rgb());
        QCOMPARE(image.pixelColor(12 + 120, row).rgb(), QColor(60, 60, 65).rgb());
        // With the progress style turned off, the green fill is no longer painted at that point.
        window.setProgressStyle(false);
        const QImage text = window.grab().toImage();
        QVERIFY(text.pixelColor(12 + 40, row).rgb() != QColor(0, 180, 120).rgb());
    }
};

QTEST_MAIN(TestMiniFloatingWindow)
#include "tst_minifloatingwindow.moc"
