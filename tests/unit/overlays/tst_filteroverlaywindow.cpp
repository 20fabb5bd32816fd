/*
 * Checks FilterOverlayWindow, a frameless, input-transparent top-level widget that covers one
 * screen with a dim layer under a coloured tint. The tests set colour and opacities through the
 * setters, setOverlayStyle or the Qt property system, and read back the clamped values. They
 * render the widget into a transparent image to check the blend, and count paint events to see
 * which changes trigger a repaint. With a solid-fill backend installed, the same premultiplied
 * pixel goes to FakeSolidFill instead of being painted, and the two routes are compared pixel by
 * pixel.
 */
#include "overlays/FilterOverlayWindow.h"
#include "platform/fake/FakePlatform.h"

#include <QGuiApplication>
#include <QImage>
#include <QMetaProperty>
#include <QPainter>
#include <QScreen>
#include <QtTest>
#include <limits>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The filter is installed when the counter is built, so it counts only paints that arrive
    // after it is created.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    // Tests reset this to zero by hand to count from a chosen point.
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // Returning false passes the event on, so counting never stops the widget from painting.
        return false;
    }
};

// What the overlay puts into a transparent image: the compositor later lays exactly this over the desktop.
QRgb renderedPixel(FilterOverlayWindow &overlay)
{
    // The premultiplied format lets qRed and the other accessors return the premultiplied
    // components, which are what the expected values are computed as.
    QImage image(overlay.size(), QImage::Format_ARGB32_Premultiplied);
    // Starting fully transparent means any alpha in the result comes from the overlay alone.
    image.fill(Qt::transparent);
    overlay.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // The overlay fills uniformly, so the centre pixel stands for the whole image.
    return image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

class TestFilterOverlayWindow : public QObject {
    Q_OBJECT

private slots:
    void windowSetup()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        FilterOverlayWindow overlay(screen);
        // The flags are masked before the comparison, so extra flags are allowed as long as these
        // are all set.
        const Qt::WindowFlags expected = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                         Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
        QCOMPARE(overlay.windowFlags() & expected, expected);
        QVERIFY(overlay.isWindow());
        QVERIFY(overlay.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(overlay.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
        // A new overlay takes the full geometry of its screen.
        QCOMPARE(overlay.geometry(), screen->geometry());
        QCOMPARE(overlay.targetScreen(), screen);
        QVERIFY(!overlay.isVisible());
        // Both opacities start at zero, so a fresh overlay shows nothing whatever its tint colour.
        QCOMPARE(overlay.tintColor(), QColor(255, 87, 34));
        QCOMPARE(overlay.tintOpacity(), 0.0);
        QCOMPARE(overlay.dimOpacity(), 0.0);
    }

    // The animations drive these two properties by name, tint first.
    void animatableProperties()
    {
        const QMetaObject &meta = FilterOverlayWindow::staticMetaObject;
        // propertyOffset skips the properties inherited from QWidget, and the count of 2 means the
        // class declares exactly these two.
        const int first = meta.propertyOffset();
        QCOMPARE(meta.propertyCount() - first, 2);
        QCOMPARE(QByteArray(meta.property(first).name()), QByteArray("tintOpacity"));
        QCOMPARE(QByteArray(meta.property(first + 1).name()), QByteArray("dimOpacity"));

        FilterOverlayWindow overlay(nullptr);
        QVERIFY(overlay.setProperty("tintOpacity", 0.25));
        // The write succeeds even when out of range, because it goes through the clamping setter;
        // 3.0 is stored as 1.0.
        QVERIFY(overlay.setProperty("dimOpacity", 3.0));
        QCOMPARE(overlay.tintOpacity(), 0.25);
        QCOMPARE(overlay.dimOpacity(), 1.0);
        QCOMPARE(overlay.property("tintOpacity").toDouble(), 0.25);
    }

    void opacitiesAreClamped_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        QTest::newRow("inside") << 0.3 << 0.3;
        QTest::newRow("above one") << 1.5 << 1.0;
        QTest::newRow("negative") << -0.2 << 0.0;
        // NaN falls to the lower bound and infinity to the upper one.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0;
    }

    void opacitiesAreClamped()
    {
        QFETCH(double, value);
        QFETCH(double, stored);
        FilterOverlayWindow overlay(nullptr);
        // Starting from 0.5 makes the rows that expect 0.0 prove a real change rather than a
        // leftover default.
        overlay.setTintOpacity(0.5);
        overlay.setDimOpacity(0.5);
        overlay.setTintOpacity(value);
        overlay.setDimOpacity(value);
        QCOMPARE(overlay.tintOpacity(), stored);
        QCOMPARE(overlay.dimOpacity(), stored);

        // setOverlayStyle clamps the tint in the same way and stores the colour and the dim
        // unchanged.
        overlay.setOverlayStyle(QColor(1, 2, 3), value, 0.5);
        QCOMPARE(overlay.tintColor(), QColor(1, 2, 3));
        QCOMPARE(overlay.tintOpacity(), stored);
        QCOMPARE(overlay.dimOpacity(), 0.5);
        overlay.setOverlayStyle(QColor(1, 2, 3), 0.5, value);
        QCOMPARE(overlay.dimOpacity(), stored);
    }

    // Dim goes down first, the tint is laid over it: premultiplied colour = tint colour x tint alpha, and
    // coverage = tint + dim x (1 - tint). In the other order the colour would be darkened by the dim.
    void paintsDimThenTint_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("tint");
        QTest::addColumn<double>("dim");
        QTest::newRow("nothing") << QColor(255, 87, 34) << 0.0 << 0.0;
        QTest::newRow("tint only") << QColor(255, 87, 34) << 0.55 << 0.0;
        QTest::newRow("dim only") << QColor(255, 87, 34) << 0.0 << 0.6;
        QTest::newRow("both") << QColor(255, 193, 7) << 0.5 << 0.6;
        // With t = 1 the coverage is 1 and the colour is exactly the tint colour, so the dim
        // cannot show through.
        QTest::newRow("full tint hides the dim") << QColor(76, 175, 80) << 1.0 << 0.9;
    }

    void paintsDimThenTint()
    {
        QFETCH(QColor, color);
        QFETCH(double, tint);
        QFETCH(double, dim);
        FilterOverlayWindow overlay(nullptr);
        overlay.resize(40, 30);
        overlay.setOverlayStyle(color, tint, dim);

        const QRgb pixel = renderedPixel(overlay);
        // Opacities are cut to whole alpha steps before the expected values are worked out. For
        // the "both" row, tint 0.5 gives 127, so t is about 0.498, and dim 0.6 gives 153. The
        // alpha is round(255 × (0.498 + 0.6 × 0.502)) = 204 and the red is 127.
        const int tintAlpha = static_cast<int>(tint * 255);
        const int dimAlpha = static_cast<int>(dim * 255);
        const double t = tintAlpha / 255.0;
        const double d = dimAlpha / 255.0;
        const int expectedAlpha = qRound(255 * (t + d * (1 - t)));
        // A difference of one is allowed for rounding inside the painter.
        QVERIFY2(qAbs(qAlpha(pixel) - expectedAlpha) <= 1, qPrintable(QString::number(qAlpha(pixel))));
        QVERIFY2(qAbs(qRed(pixel) - qRound(color.red() * t)) <= 1, qPrintable(QString::number(qRed(pixel))));
        QVERIFY2(qAbs(qGreen(pixel) - qRound(color.green() * t)) <= 1, qPrintable(QString::number(qGreen(pixel))));
        QVERIFY2(qAbs(qBlue(pixel) - qRound(color.blue() * t)) <= 1, qPrintable(QString::number(qBlue(pixel))));
    }

    // Where the window system fills the window, the overlay hands it the very pixel the painted overlay would
    // write, once per real change, and schedules no repaint.
    void solidFillMatchesThePaintedPixel_data() { paintsDimThenTint_data(); }

    void solidFillMatchesThePaintedPixel()
    {
        QFETCH(QColor, color);
        QFETCH(double, tint);
        QFETCH(double, dim);
        // The fake records each fill as a pair of the window handle and the pixel pushed.
        FakeSolidFill fill;
        fill.isAvailable = true;
        FilterOverlayWindow filled(QGuiApplication::primaryScreen());
        filled.setSolidFill(&fill);
        QVERIFY(filled.isSolidFilled());
        // In solid-fill mode the widget offers no paint engine, so Qt cannot paint over the fill.
        QCOMPARE(filled.paintEngine(), nullptr);
        QVERIFY(fill.fills.isEmpty()); // no native window yet
        // Creating the native window makes the overlay push its current colour once.
        filled.winId();
        QCOMPARE(fill.fills.size(), 1);
        QCOMPARE(fill.fills.last().first, filled.windowHandle());
        QCOMPARE(fill.fills.last().second, QRgb(0)); // nothing to show yet

        filled.setOverlayStyle(color, tint, dim);
        FilterOverlayWindow painted(nullptr);
        painted.resize(40, 30);
        painted.setOverlayStyle(color, tint, dim);
        const QRgb expected = renderedPixel(painted);
        const QRgb pixel = fill.fills.last().second;
        // The pushed pixel is exactly premultipliedColor(), and it must match the rendered pixel
        // within one step per channel.
        QCOMPARE(pixel, filled.premultipliedColor());
        for (const auto &[got, want] :
             {std::pair{qAlpha(pixel), qAlpha(expected)}, std::pair{qRed(pixel), qRed(expected)},
              std::pair{qGreen(pixel), qGreen(expected)}, std::pair{qBlue(pixel), qBlue(expected)}}) {
            QVERIFY2(qAbs(got - want) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(got).arg(want)));
        }

        filled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&filled));
        QCoreApplication::processEvents();
        PaintCounter counter(&filled);
        const qsizetype fills = fill.fills.size();
        // Only the real tint change on the next line may add a fill; the unchanged style adds
        // none.
        filled.setOverlayStyle(color, tint, dim); // unchanged
        filled.setTintOpacity(0.77);
        QCOMPARE(fill.fills.size() - fills, qsizetype(1));
        QCoreApplication::processEvents();
        // The window stays filled by the window system, so no paint event reaches it even after
        // the event loop runs.
        QCOMPARE(counter.paints, 0);
    }

    // A platform that cannot fill windows leaves the overlay painting.
    void unavailableFillPaints()
    {
        FakeSolidFill fill;
        FilterOverlayWindow overlay(nullptr);
        // The fake is left unavailable and then removed. Either way, nothing reaches it when the
        // native window is created or the tint changes.
        overlay.setSolidFill(&fill);
        overlay.setSolidFill(nullptr);
        QVERIFY(!overlay.isSolidFilled());
        overlay.winId();
        overlay.setTintOpacity(0.5);
        QVERIFY(fill.fills.isEmpty());
    }

    void targetScreen()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        FilterOverlayWindow overlay(nullptr);
        QCOMPARE(overlay.targetScreen(), nullptr);
        overlay.refreshGeometry(); // no screen: nothing happens
        // Setting the geometry by hand first shows that choosing a target screen replaces it with
        // the screen's rectangle.
        overlay.setGeometry(5, 5, 10, 10);
        overlay.setTargetScreen(screen);
        QCOMPARE(overlay.targetScreen(), screen);
        QCOMPARE(overlay.geometry(), screen->geometry());

        // A null screen clears the target and changes nothing else; geometry refreshes then do nothing
        // until a live screen is given again.
        overlay.setGeometry(5, 5, 10, 10);
        overlay.setTargetScreen(nullptr);
        QCOMPARE(overlay.targetScreen(), nullptr);
        QCOMPARE(overlay.geometry(), QRect(5, 5, 10, 10));
        overlay.refreshGeometry();
        QCOMPARE(overlay.geometry(), QRect(5, 5, 10, 10));
        overlay.setTargetScreen(screen);
        QCOMPARE(overlay.geometry(), screen->geometry());
    }

    // A screen change reapplies the full rectangle of the target screen before Qt handles the event.
    void screenChangeReappliesGeometry()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        FilterOverlayWindow overlay(screen);
        overlay.setGeometry(10, 20, 30, 40);
        // Sending the internal screen-change event directly avoids needing a real screen move.
        QEvent change(QEvent::ScreenChangeInternal);
        QCoreApplication::sendEvent(&overlay, &change);
        QCOMPARE(overlay.geometry(), screen->geometry());
    }

    // Pushing the values the overlay already shows schedules no repaint; a real change does.
    void unchangedValuesDoNotRepaint()
    {
        FilterOverlayWindow overlay(QGuiApplication::primaryScreen());
        overlay.setOverlayStyle(QColor(255, 87, 34), 0.3, 0.2);
        overlay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        PaintCounter counter(&overlay);
        // The paints caused by showing the window are flushed and then discarded, so the count
        // starts clean.
        QCoreApplication::processEvents();
        counter.paints = 0;

        overlay.setTintOpacity(0.3);
        overlay.setDimOpacity(0.2);
        overlay.setTintColor(QColor(255, 87, 34));
        overlay.setOverlayStyle(QColor(255, 87, 34), 0.3, 0.2);
        // Refreshing while the screen geometry is unchanged is also expected to schedule nothing.
        overlay.refreshGeometry();
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);

        overlay.setTintOpacity(0.31);
        // QTRY_VERIFY keeps running the event loop until the scheduled repaint arrives or the
        // timeout ends.
        QTRY_VERIFY(counter.paints > 0);
        counter.paints = 0;
        overlay.setTintColor(QColor(244, 67, 54));
        QTRY_VERIFY(counter.paints > 0);
    }
};

QTEST_MAIN(TestFilterOverlayWindow)
#include "tst_filteroverlaywindow.moc"
