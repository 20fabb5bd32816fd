/*
 * Tests MagicToolbar's static helpers and its default widget. position turns a window frame, a
 * placement parsed by placementFor, and an offset into the toolbar's top-left point. titleZone
 * gives the rectangle of a window's title rows for a hit test. styleFor builds the button style
 * sheet from a colour.
 */
#include "ui/magic/MagicToolbar.h"

#include <QPushButton>
#include <QtTest>

// Where the toolbar goes, which rows are a window's title bar, and how its buttons look.
class TestMagicToolbar : public QObject {
    Q_OBJECT

private slots:
    // A window from x = 100 to x = 900 (as Windows gives the right edge), its top at 50.
    void position_data()
    {
        QTest::addColumn<QString>("placement");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QPoint>("expected");
        // With the 160-wide toolbar the expected points fit 100+8+10 = 118 for left, 900−8−160 =
        // 732 for right, and 100+(800−160)/2 = 420 for centre; the centre offset −20 gives 400. y
        // is always the top plus 4.
        QTest::newRow("left, offset 10") << "left" << 10 << QPoint(118, 54);
        QTest::newRow("right, offset 0") << "right" << 0 << QPoint(732, 54);
        QTest::newRow("center, offset -20") << "center" << -20 << QPoint(400, 54);
        // placementFor turns any unknown text into centre: 420 with no offset.
        QTest::newRow("unknown text is center") << "middle" << 0 << QPoint(420, 54);
    }
    void position()
    {
        QFETCH(QString, placement);
        QFETCH(int, offset);
        QFETCH(QPoint, expected);
        const QRect frame(100, 50, 800, 600);
        QCOMPARE(MagicToolbar::position(frame, MagicToolbar::placementFor(placement), offset), expected);
    }

    void titleZone_data()
    {
        QTest::addColumn<int>("frameTop");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<bool>("inside");
        // When the frame is unknown (-1), the zone covers 32 rows below the top: y 82 = 50+32 is
        // inside and 83 is not. The right edge x = 900 is inside, while 901 is outside.
        QTest::newRow("32 below the top, frame unknown") << -1 << QPoint(500, 82) << true;
        QTest::newRow("33 below the top, frame unknown") << -1 << QPoint(500, 83) << false;
        QTest::newRow("on the right edge") << -1 << QPoint(900, 60) << true;
        QTest::newRow("right of it") << -1 << QPoint(901, 60) << false;
        // A 24-pixel title bar covers y 50..73, so y 74 is just outside.
        QTest::newRow("in a 24-pixel title bar") << 24 << QPoint(500, 73) << true;
        QTest::newRow("below a 24-pixel title bar") << 24 << QPoint(500, 74) << false;
        // A frame top of 0 means no title bar, so even y 52, close to the top, is outside.
        QTest::newRow("a window without a frame") << 0 << QPoint(500, 52) << false;
    }
    void titleZone()
    {
        QFETCH(int, frameTop);
        QFETCH(QPoint, cursor);
        QFETCH(bool, inside);
        QCOMPARE(MagicToolbar::titleZone(QRect(100, 50, 800, 600), frameTop).contains(cursor), inside);
    }

    void buttonsTakeTheColour()
    {
        const QString style = MagicToolbar::styleFor(QColor(51, 102, 204));
        // The normal background is the colour darkened by the factor 120, and the hover background
        // is the colour itself: #3366cc is (51, 102, 204).
        QVERIFY(style.contains(
            QStringLiteral("QPushButton { background: %1;").arg(QColor(51, 102, 204).darker(120).name())));
        QVERIFY(style.contains(QStringLiteral("QPushButton:hover { background: #3366cc; }")));
        MagicToolbar toolbar;
        // The same 160×36 size that the position rows assume.
        QCOMPARE(toolbar.size(), QSize(160, 36));
        QCOMPARE(toolbar.darkButton()->text(), QStringLiteral("Dark"));
        QCOMPARE(toolbar.grayButton()->text(), QStringLiteral("Gray"));
    }
};

QTEST_MAIN(TestMagicToolbar)
#include "tst_magictoolbar.moc"
