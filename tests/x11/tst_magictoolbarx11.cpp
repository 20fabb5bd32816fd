#include "OtherProgram.h"
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/runtime/AppRuntime.h"
#include "app/runtime/MagicToolbarControl.h"
#include "platform/PlatformServices.h"
#include "state/AppState.h"
#include "ui/magic/MagicToolbar.h"

#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {

void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

} // namespace

// The magic toolbar on a real X server: over another program's title bar after the delay, and its Dark button
// changes the filter.
class TestMagicToolbarX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X server");
        }
    }

    void toolbarOverAnotherProgramsTitleBar()
    {
        TempStore store;
        {
            AppState seed;
            seed.setMagicWindowEnabled(true);
            seed.setMagicToolbarDelayMs(400);
            seed.setMagicToolbarPlacement(QStringLiteral("left"));
        }
        OtherProgram other(QStringLiteral(X11_CLIENT_PATH));
        QVERIFY(other.showWindow({QStringLiteral("--geometry"), QStringLiteral("600x400+200+150")}));
        other.send("activate");
        xdotool({QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("600")});
        auto platform = createPlatformServices();
        MainWindow window(*platform);
        MagicToolbar *toolbar = window.runtime().magicToolbar()->toolbar();
        QVERIFY(toolbar);
        QTRY_COMPARE(platform->foregroundWindow->foregroundWindow()->id, quintptr(other.windowId()));
        const ForegroundWindow front = *platform->foregroundWindow->foregroundWindow();
        QVERIFY2(front.frameTop > 0, "the window manager announces the frame");

        // In the title bar: nothing at once, the toolbar after the delay, at the left of the frame.
        const QPoint title(front.frame.left() + 300, front.frame.top() + front.frameTop / 2);
        xdotool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y())});
        QTest::qWait(150);
        QVERIFY(!toolbar->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(toolbar->isVisible(), 2000);
        QCOMPARE(toolbar->pos(), QPoint(front.frame.left() + 8, front.frame.top() + 4));

        // A real click on Dark changes the filter; the other program stays in front.
        const QPoint dark = toolbar->mapToGlobal(toolbar->darkButton()->geometry().center());
        xdotool({QStringLiteral("mousemove"), QString::number(dark.x()), QString::number(dark.y())});
        QTest::qWait(200);
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QTRY_COMPARE(window.state().dimmingStrength(), 80);
        QCOMPARE(window.state().filterIntensity(), 20);
        QVERIFY(toolbar->isVisible());

        // Down into the window: the toolbar goes.
        xdotool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(front.frame.top() + 200)});
        QTRY_VERIFY(!toolbar->isVisible());
    }
};

QTEST_MAIN(TestMagicToolbarX11)
#include "tst_magictoolbarx11.moc"
