#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/runtime/AppRuntime.h"
#include "app/runtime/MiniWindowControl.h"
#include "platform/PlatformServices.h"
#include "state/AppState.h"
#include "ui/mini/MiniFloatingWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

// The mini window on a real X server: in the top-right corner, its countdown and bar on screen.
class TestMiniWindowX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X server");
        }
    }

    void countdownOnScreen()
    {
        TempStore store;
        {
            AppState seed;
            seed.setProtectionEnabled(true);
            seed.setRelaxIntervalMinutes(20);
            seed.setMiniFloatingWindowEnabled(true);
            seed.setMiniFloatingAutoTranslucent(false);
            // The filter tints everything on screen, the countdown too: none here, so its colours can be read.
            seed.setFilterIntensity(0);
            seed.setDimmingStrength(0);
        }
        auto platform = createPlatformServices();
        MainWindow window(*platform);
        MiniFloatingWindow *mini = window.runtime().miniWindow()->window();
        QVERIFY(mini);
        QVERIFY(QTest::qWaitForWindowExposed(mini));
        QScreen *screen = QGuiApplication::primaryScreen();
        QTRY_COMPARE(mini->frameGeometry().topLeft(), MiniFloatingWindow::cornerOf(screen->availableGeometry()));
        QTest::qWait(300);

        const QRect area = mini->frameGeometry();
        const QImage shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        // The digits: white pixels in the text rows; the bar: green from its start, nearly full at the start of
        // a 20-minute cycle.
        int white = 0;
        for (int y = 8; y < area.height() - 18; ++y) {
            for (int x = 10; x < area.width() - 10; ++x) {
                const QColor c = shot.pixelColor(x, y);
                white += c.red() > 200 && c.green() > 200 && c.blue() > 200;
            }
        }
        QVERIFY2(white > 30, qPrintable(QString::number(white)));
        const QColor bar = shot.pixelColor(area.width() - 20, area.height() - 13);
        QVERIFY2(bar.green() > 150 && bar.red() < 40, qPrintable(bar.name()));
        QVERIFY(mini->remaining() > 19 * 60000 && mini->remaining() <= 20 * 60000);
    }
};

QTEST_MAIN(TestMiniWindowX11)
#include "tst_miniwindowx11.moc"
