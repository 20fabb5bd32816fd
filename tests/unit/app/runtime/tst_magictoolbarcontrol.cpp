/*
 * Tests the control that shows a toolbar over the title bar of the foreground window, using a fake
 * platform whose front window is set in init and a cursor source each test swaps for a lambda.
 * Each test builds a MainWindow on the fake services and a fixed clock and reaches the control
 * through its runtime. It then changes settings through AppState and either waits for the
 * control's check timer or calls check() directly. The toolbar's visibility and position are read
 * back after each step.
 */
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/runtime/AppRuntime.h"
#include "app/runtime/MagicToolbarControl.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/Clock.h"
#include "ui/magic/MagicToolbar.h"

#include <QPushButton>
#include <QtTest>

namespace {

// An ordinary framed window that does get a toolbar; each noToolbar row changes one field of it to
// make a window that does not.
ForegroundWindow editorWindow()
{
    ForegroundWindow window;
    window.id = 0x500001;
    window.processId = 4343;
    window.processName = QStringLiteral("editor");
    window.frame = QRect(100, 50, 800, 600);
    window.screen = QRect(0, 0, 1280, 800);
    // The frameless row sets only this to 0 and loses the toolbar, so a non-zero value is what
    // gives the window a title bar here.
    window.frameTop = 24;
    return window;
}

} // namespace

// The toolbar over the title bar of the window in front: after the delay, for windows with a frame only, and its
// buttons apply the presets.
class TestMagicToolbarControl : public QObject {
    Q_OBJECT

private slots:
    // A new store and fake platform for every test, so settings and the front window from one test
    // do not carry into the next.
    void init()
    {
        m_store = std::make_unique<TempStore>();
        m_platform = std::make_unique<FakePlatform>();
        m_platform->foreground->window = editorWindow();
    }
    void cleanup()
    {
        m_platform.reset();
        m_store.reset();
    }

    void showsAfterTheDelayAndHidesOnLeaving()
    {
        MainWindow window(m_platform->services(), &m_clock);
        MagicToolbarControl *control = window.runtime().magicToolbar();
        QPoint cursor(500, 60);
        // The lambda captures cursor by reference, so the later assignments move the cursor the
        // control sees without installing a new source.
        control->setCursorSource([&cursor] { return cursor; });
        AppState &state = window.state();
        state.setMagicToolbarDelayMs(300);
        state.setMagicToolbarPlacement(QStringLiteral("left"));
        // The check timer runs only once the magic window is enabled.
        QVERIFY(!control->checkTimer()->isActive()); // off: the cursor is not looked at
        state.setMagicWindowEnabled(true);
        QVERIFY(control->checkTimer()->isActive());
        MagicToolbar *toolbar = control->toolbar();
        QVERIFY(toolbar);
        QVERIFY(!toolbar->isVisible());
        // 150 ms is half of the 300 ms delay, so the toolbar must still be hidden here.
        QTest::qWait(150);
        QVERIFY(!toolbar->isVisible()); // not yet
        QTRY_VERIFY_WITH_TIMEOUT(toolbar->isVisible(), 1000);
        // With "left" placement the toolbar sits 8 px right of the frame's left edge (100) and 4
        // px below its top (50), giving (108, 54).
        QCOMPARE(toolbar->pos(), QPoint(108, 54));

        // Over the toolbar itself it stays; below the title bar it goes.
        cursor = toolbar->frameGeometry().center();
        // Calling check() directly gives the result at once instead of waiting for the timer.
        control->check();
        QVERIFY(toolbar->isVisible());
        cursor = QPoint(500, 300);
        control->check();
        QVERIFY(!toolbar->isVisible());

        // Back on the title bar the delay starts again.
        cursor = QPoint(500, 60);
        control->check();
        // Coming back restarts the delay instead of showing the toolbar at once.
        QVERIFY(!toolbar->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(toolbar->isVisible(), 1000);
        // Switching hover off hides the toolbar immediately and also stops the timer.
        state.setMagicToolbarShowOnHover(false);
        QVERIFY(!toolbar->isVisible());
        QVERIFY(!control->checkTimer()->isActive());
    }

    // Windows that get no toolbar.
    void noToolbar_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("full screen") << "full screen";
        QTest::newRow("the desktop") << "desktop";
        QTest::newRow("a panel") << "panel";
        QTest::newRow("our own window") << "own";
        QTest::newRow("no frame") << "frameless";
        QTest::newRow("minimised") << "minimised";
    }
    // The delay is 0, so one check() would show the toolbar for a window that qualifies; a hidden
    // toolbar means the window itself was turned down.
    void noToolbar()
    {
        QFETCH(QString, kind);
        ForegroundWindow front = editorWindow();
        if (kind == QLatin1String("full screen")) {
            // Full screen: the frame fills the whole screen and has no title strip.
            front.frame = front.screen;
            front.frameTop = 0;
        } else if (kind == QLatin1String("desktop") || kind == QLatin1String("panel")) {
            // The desktop and panel rows both use this one flag.
            front.desktopOrShell = true;
        } else if (kind == QLatin1String("own")) {
            front.ownProcess = true;
        } else if (kind == QLatin1String("frameless")) {
            front.frameTop = 0;
        } else {
            // Reached only by the "minimised" row.
            front.minimized = true;
        }
        m_platform->foreground->window = front;
        MainWindow window(m_platform->services(), &m_clock);
        MagicToolbarControl *control = window.runtime().magicToolbar();
        // y 55 is just below the frame's top at 50.
        control->setCursorSource([] { return QPoint(500, 55); });
        window.state().setMagicToolbarDelayMs(0);
        window.state().setMagicWindowEnabled(true);
        control->check();
        QVERIFY(!control->toolbar()->isVisible());
    }

    // The buttons apply the presets to the whole screen through the shared actions.
    void buttonsApplyThePresets()
    {
        MainWindow window(m_platform->services(), &m_clock);
        window.state().setMagicWindowEnabled(true);
        MagicToolbar *toolbar = window.runtime().magicToolbar()->toolbar();
        // The dark preset sets dimming to 80 and filter intensity to 20; the gray preset then
        // replaces both and sets a mid-gray filter colour.
        toolbar->darkButton()->click();
        QCOMPARE(window.state().dimmingStrength(), 80);
        QCOMPARE(window.state().filterIntensity(), 20);
        toolbar->grayButton()->click();
        QCOMPARE(window.state().selectedFilterColor(), QColor(128, 128, 128));
        QCOMPARE(window.state().filterIntensity(), 40);
        QCOMPARE(window.state().dimmingStrength(), 30);
    }

private:
    // A fixed start time, so anything that depends on the clock behaves the same on every run.
    ManualClock m_clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    std::unique_ptr<TempStore> m_store;
    std::unique_ptr<FakePlatform> m_platform;
};

QTEST_MAIN(TestMagicToolbarControl)
#include "tst_magictoolbarcontrol.moc"
