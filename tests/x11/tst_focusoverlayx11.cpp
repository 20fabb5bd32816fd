/*
 * Checks on a real X server that the focus overlay leaves a clear band around the mouse over
 * another program's window and dims the screen above and below it. Settings are written through a
 * scoped AppState into a temporary store before the main window is built. The other program's
 * window fills the primary screen, and the pointer is moved with xdotool. Single screen pixels are
 * then sampled and compared to the window's colour, plain or dimmed. The test also checks that a
 * resting pointer causes no repaints and that turning focus off clears the dim.
 */
#include "OtherProgram.h"
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/runtime/AppRuntime.h"
#include "overlays/FocusOverlayController.h"
#include "overlays/FocusOverlayWindow.h"
#include "platform/PlatformServices.h"
#include "state/AppState.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QtTest>

namespace {

QColor screenPixel(const QPoint &global)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Window 0 is the root window, so this grabs the composed screen at that one global point; a
    // failed grab yields an invalid QColor, which near() rejects.
    const QImage image = screen->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

void moveMouse(int x, int y)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
}

// The other program's window colour (0x406080), and what a black dim at half strength leaves of it.
const QColor kClear(0x40, 0x60, 0x80);
const QColor kDimmed(0x20, 0x30, 0x40);

bool near(const QColor &actual, const QColor &expected)
{
    // A tolerance of 3 per channel absorbs blend rounding: 0x21 still passes for an expected 0x20,
    // but the undimmed 0x40 does not.
    return actual.isValid() && qAbs(actual.red() - expected.red()) <= 3 &&
           qAbs(actual.green() - expected.green()) <= 3 && qAbs(actual.blue() - expected.blue()) <= 3;
}

} // namespace

// The reading band on a real X server over another program's window: it follows the mouse, dims above and
// below, and lets the clicks through.
class TestFocusOverlayX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X server");
        }
    }

    void bandFollowsTheMouse()
    {
        TempStore store;
        {
            // The seed is destroyed at the end of this block, before the main window is built.
            AppState seed;
            seed.setFocusHeightPixels(200);
            seed.setFocusTransparencyPercent(50);
        }
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        OtherProgram other(QStringLiteral(X11_CLIENT_PATH));
        // The window covers the whole primary screen, so every sampled pixel lies over it.
        QVERIFY(other.showWindow(
            {QStringLiteral("--geometry"), QStringLiteral("%1x%2+0+0").arg(screen.width()).arg(screen.height())}));
        other.send("activate");
        auto platform = createPlatformServices();
        MainWindow window(*platform);
        // The pointer is placed before focus is enabled, so the first band is drawn at y 300.
        moveMouse(300, 300);
        window.state().setFocusEnabled(true);
        FocusOverlayWindow *overlay = window.runtime().focusOverlay()->overlay();
        QVERIFY(overlay);
        QVERIFY(QTest::qWaitForWindowExposed(overlay));

        const int x = 300;
        // QTRY retries until the overlay has painted; on failure the message shows the colour
        // actually seen.
        QTRY_VERIFY2(near(screenPixel(QPoint(x, 300)), kClear), qPrintable(screenPixel(QPoint(x, 300)).name()));
        QTRY_VERIFY2(near(screenPixel(QPoint(x, 100)), kDimmed), qPrintable(screenPixel(QPoint(x, 100)).name()));
        // By now the overlay has painted the dim above, so one read suffices here.
        QVERIFY2(near(screenPixel(QPoint(x, 500)), kDimmed), qPrintable(screenPixel(QPoint(x, 500)).name()));

        moveMouse(300, 600);
        QTRY_VERIFY2(near(screenPixel(QPoint(x, 600)), kClear), qPrintable(screenPixel(QPoint(x, 600)).name()));
        QTRY_VERIFY2(near(screenPixel(QPoint(x, 300)), kDimmed), qPrintable(screenPixel(QPoint(x, 300)).name()));

        // A resting mouse: nothing is painted again.
        QTest::qWait(300);
        // The first wait lets repaints from the last move settle; any paint in the next 500 ms
        // would come from a resting mouse.
        const int painted = overlay->paintCount();
        QTest::qWait(500);
        QCOMPARE(overlay->paintCount(), painted);

        window.state().setFocusEnabled(false);
        QTRY_VERIFY(near(screenPixel(QPoint(x, 300)), kClear));
    }
};

QTEST_MAIN(TestFocusOverlayX11)
#include "tst_focusoverlayx11.moc"
