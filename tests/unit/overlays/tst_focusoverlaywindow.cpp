#include "overlays/FocusBand.h"
#include "overlays/FocusOverlayWindow.h"

#include <QImage>
#include <QtTest>

namespace {

// Alpha of the overlay's pixel in column 10 of a row, as painted.
int alphaAt(const QImage &image, int row)
{
    return image.pixelColor(10, row).alpha();
}

// An overlay placed by hand over a desktop whose top-left corner is `origin`, its cursor at a desktop row.
struct Overlay {
    explicit Overlay(const QRect &desktop)
    {
        window.setGeometry(desktop);
        window.setCursorSource([this] { return cursor; });
        window.setForegroundSource([this] { return foreground; });
    }
    QImage paint() { return window.grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    FocusOverlayWindow window;
    QPoint cursor;
    QRect foreground;
};

} // namespace

// The reading band: what is dimmed for each mode and position, on desktops whose origin is not the primary
// screen's corner, and what a cursor move repaints.
class TestFocusOverlayWindow : public QObject {
    Q_OBJECT

private slots:
    // Rows are given in desktop coordinates; the overlay covers 1000x800 starting at `origin`.
    void bandPixels_data()
    {
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<int>("cursorY");
        QTest::addColumn<int>("bandHeight");
        QTest::addColumn<bool>("blur");
        QTest::addColumn<QList<int>>("rows");   // local rows looked at
        QTest::addColumn<QList<int>>("alphas"); // their expected alpha (opacity 0.5 of 255, a quarter in a blur band)
        QTest::newRow("middle") << QPoint(0, 0) << 400 << 300 << false << QList<int>{0, 249, 250, 549, 550, 799}
                                << QList<int>{128, 128, 0, 0, 128, 128};
        QTest::newRow("cursor at the top edge")
            << QPoint(0, 0) << 0 << 300 << false << QList<int>{0, 149, 150} << QList<int>{0, 0, 128};
        QTest::newRow("cursor at the bottom edge")
            << QPoint(0, 0) << 790 << 300 << false << QList<int>{639, 640, 799} << QList<int>{128, 0, 0};
        QTest::newRow("band of 20 is 50")
            << QPoint(0, 0) << 400 << 20 << false << QList<int>{374, 375, 424, 425} << QList<int>{128, 0, 0, 128};
        QTest::newRow("blur without a window")
            << QPoint(0, 0) << 400 << 300 << true << QList<int>{249, 250, 549, 550} << QList<int>{128, 32, 32, 128};
        QTest::newRow("screen above the primary")
            << QPoint(0, -800) << -400 << 300 << false << QList<int>{249, 250, 549, 550} << QList<int>{128, 0, 0, 128};
        QTest::newRow("screen left of and above the primary")
            << QPoint(-1280, -200) << 0 << 100 << false << QList<int>{149, 150, 249, 250} << QList<int>{128, 0, 0, 128};
    }
    void bandPixels()
    {
        QFETCH(QPoint, origin);
        QFETCH(int, cursorY);
        QFETCH(int, bandHeight);
        QFETCH(bool, blur);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, alphas);
        Overlay overlay(QRect(origin, QSize(1000, 800)));
        overlay.window.setBandHeight(bandHeight);
        overlay.window.setDimOpacity(0.5);
        overlay.window.setBlurMode(blur);
        overlay.cursor = QPoint(origin.x() + 10, cursorY);
        overlay.window.followCursor();
        const QImage image = overlay.paint();
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY2(qAbs(alphaAt(image, rows.at(i)) - alphas.at(i)) <= 1,
                     qPrintable(QStringLiteral("row %1: alpha %2, expected %3")
                                    .arg(rows.at(i))
                                    .arg(alphaAt(image, rows.at(i)))
                                    .arg(alphas.at(i))));
        }
    }

    // Blur mode with a window in front: everything is dimmed but that window, wherever the cursor is, also when
    // the desktop starts left of the primary screen.
    void blurCutsOutTheWindowInFront()
    {
        Overlay overlay(QRect(-500, 0, 1500, 800));
        overlay.window.setDimOpacity(0.5);
        overlay.window.setBlurMode(true);
        overlay.foreground = QRect(-400, 100, 300, 200); // desktop coordinates
        overlay.window.setHighlightForeground(true);
        overlay.cursor = QPoint(0, 700);
        overlay.window.followCursor();
        const QImage image = overlay.paint();
        QCOMPARE(image.pixelColor(150, 150).alpha(), 0);   // inside the window (local 100..399)
        QCOMPARE(image.pixelColor(50, 150).alpha(), 128);  // left of it
        QCOMPARE(image.pixelColor(150, 350).alpha(), 128); // below it
        QCOMPARE(image.pixelColor(150, 700).alpha(), 128); // the cursor's row is dimmed too
        overlay.foreground = QRect();
        overlay.window.updateForegroundRect();
        QCOMPARE(overlay.paint().pixelColor(150, 150).alpha(), 128);
    }

    // Dim opacity is kept within 0..1.
    void opacityClamps_data()
    {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("kept");
        QTest::newRow("1.7") << 1.7 << 1.0;
        QTest::newRow("-0.2") << -0.2 << 0.0;
        QTest::newRow("0.3") << 0.3 << 0.3;
    }
    void opacityClamps()
    {
        QFETCH(double, given);
        QFETCH(double, kept);
        FocusOverlayWindow window;
        window.setDimOpacity(given);
        QCOMPARE(window.dimOpacity(), kept);
    }

    // A resting cursor repaints nothing; a moving one repaints only the rows that left or joined the band.
    void repaintsOnlyWhatChanged()
    {
        Overlay overlay(QRect(0, 0, 1000, 800));
        overlay.window.setBandHeight(100);
        overlay.cursor = QPoint(10, 400);
        overlay.window.show();
        overlay.window.followCursor();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay.window));
        QTest::qWait(50);
        const int painted = overlay.window.paintCount();
        for (int i = 0; i < 10; ++i) {
            overlay.window.followCursor();
        }
        QTest::qWait(50);
        QCOMPARE(overlay.window.paintCount(), painted);
        // Half a second at rest: looked at less often; the first move brings the quick pace back.
        QCOMPARE(overlay.window.cursorInterval(), FocusOverlayWindow::kRestingIntervalMs);

        overlay.cursor = QPoint(10, 420);
        overlay.window.followCursor();
        QCOMPARE(overlay.window.cursorInterval(), FocusOverlayWindow::kCursorIntervalMs);
        // The band moved 20 rows down: the 20 rows it left and the 20 it joined, not the rows it kept.
        QCOMPARE(overlay.window.lastChangedRegion(),
                 QRegion(QRect(0, 350, 1000, 20)) | QRegion(QRect(0, 450, 1000, 20)));
        QTRY_VERIFY(overlay.window.paintCount() > painted);

        // Far away: the two bands, not the rows between them.
        overlay.cursor = QPoint(10, 700);
        overlay.window.followCursor();
        const QRegion changed = overlay.window.lastChangedRegion();
        QVERIFY(changed.contains(QPoint(5, 400)));
        QVERIFY(changed.contains(QPoint(5, 700)));
        QVERIFY(!changed.contains(QPoint(5, 550)));
    }

    // The states the design names: what changes on screen between them.
    void changedRegions()
    {
        FocusBand::State from;
        from.size = QSize(1000, 800);
        from.cursorY = 400;
        FocusBand::State to = from;
        QVERIFY(FocusBand::changed(from, to).isEmpty());
        to.opacity = 0.7;
        QCOMPARE(FocusBand::changed(from, to), QRegion(0, 0, 1000, 800));
        to = from;
        to.blur = true;
        to.foreground = QRect(10, 10, 100, 100);
        from.blur = true;
        from.foreground = QRect(10, 10, 100, 100);
        from.cursorY = 100;
        QVERIFY(FocusBand::changed(from, to).isEmpty()); // the cursor plays no part while a window is cut out
        to.foreground = QRect(500, 500, 100, 100);
        QCOMPARE(FocusBand::changed(from, to), QRegion(10, 10, 100, 100) | QRegion(500, 500, 100, 100));
    }
};

QTEST_MAIN(TestFocusOverlayWindow)
#include "tst_focusoverlaywindow.moc"
