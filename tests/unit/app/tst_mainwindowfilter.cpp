/*
 * Checks that the main window keeps one filter overlay per screen in step with the stored
 * protection settings. Each test seeds settings into a temporary store through a short-lived
 * AppState, then builds a MainWindow over a FakePlatform and reaches the overlays through the
 * window's runtime. The fake platform's stacking service records which overlays were raised. It
 * can also pretend that the program's own window is active or that the platform reports stacking
 * changes. main starts Qt offscreen with three configured screens before any test runs, so every
 * test begins with three overlays.
 */
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/pages/ProtectPage.h"
#include "app/pages/protect/FilterTab.h"
#include "app/runtime/AppRuntime.h"
#include "overlays/FilterOverlayController.h"
#include "overlays/FilterOverlayWindow.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

namespace {

// Returns false for an empty overlay list, so a controller that built no overlays cannot pass a
// visibility check by having nothing to check.
bool allOverlaysVisible(const MainWindow &window, bool visible)
{
    const QList<FilterOverlayWindow *> overlays = window.runtime().filterOverlays()->overlays();
    return !overlays.isEmpty() && std::all_of(overlays.begin(), overlays.end(),
                                              [visible](FilterOverlayWindow *o) { return o->isVisible() == visible; });
}

} // namespace

// The main window drives the filter overlays from the settings, through its runtime loop.
class TestMainWindowFilter : public QObject {
    Q_OBJECT

private slots:
    void overlaysFollowProtection()
    {
        TempStore store;
        {
            // The seeding state lives only in this scope, so its settings are stored and the
            // object is gone before the window loads them.
            AppState seed;
            seed.setProtectionEnabled(true);
            // Smooth transitions are off so that visibility and opacity can be checked right after
            // each change, without waiting out a transition.
            seed.setSmoothTransitionEnabled(false);
        }
        FakePlatform platform;
        MainWindow window(platform.services());
        FilterOverlayController *overlays = window.runtime().filterOverlays();
        // Three overlays, one for each screen in the offscreen configuration that main sets up.
        QCOMPARE(overlays->overlayCount(), 3);
        QVERIFY(allOverlaysVisible(window, true));
        QVERIFY(window.runtime().overlayKeeperTimer()->isActive());
        // With protection on and no stacking reports from the platform, the keeper re-raises the
        // overlays once a second.
        QCOMPARE(window.runtime().overlayKeeperTimer()->interval(), 1000);

        // "Toggle Live Filter" switches the whole filter off and on again.
        QPushButton *toggle = window.protectPage()->filterTab()->toggleFilterButton();
        toggle->click();
        QVERIFY(!window.state().protectionEnabled());
        QVERIFY(allOverlaysVisible(window, false));
        QVERIFY(!window.runtime().overlayKeeperTimer()->isActive());
        QCOMPARE(overlays->overlayCount(), 3); // hidden, not destroyed
        toggle->click();
        QVERIFY(allOverlaysVisible(window, true));
        QVERIFY(window.runtime().overlayKeeperTimer()->isActive());

        // The tray's entry does the same.
        window.toggleProtection();
        // The two clicks left protection on again, so the tray toggle turns it off here.
        QVERIFY(allOverlaysVisible(window, false));
    }

    // Dragging a slider on the Protect page changes every overlay at once.
    void slidersApplyLive()
    {
        TempStore store;
        {
            AppState seed;
            seed.setProtectionEnabled(true);
            seed.setSmoothTransitionEnabled(false);
        }
        FakePlatform platform;
        MainWindow window(platform.services());
        FilterTab *tab = window.protectPage()->filterTab();
        // Intensity 100 and dimming 50 must reach every overlay as tint opacity 0.55 and dim
        // opacity 0.3; QCOMPARE compares these doubles fuzzily, so tiny rounding differences still
        // pass.
        tab->intensitySlider()->setValue(100);
        tab->dimmingSlider()->setValue(50);
        for (FilterOverlayWindow *overlay : window.runtime().filterOverlays()->overlays()) {
            QCOMPARE(overlay->tintOpacity(), 0.55);
            QCOMPARE(overlay->dimOpacity(), 0.3);
        }
        // The chip at index 3 sets the tint of every overlay and the current mode name checked
        // below.
        tab->paletteChips().at(3)->click(); // "Sleep"
        for (FilterOverlayWindow *overlay : window.runtime().filterOverlays()->overlays()) {
            QCOMPARE(overlay->tintColor(), QColor(244, 67, 54));
        }
        // Refreshing wrote the values back without moving them.
        QCOMPARE(tab->intensitySlider()->value(), 100);
        QCOMPARE(window.state().currentModeName(), QStringLiteral("Sleep"));
    }

    // The keeper re-raises the overlays only while another program is in front.
    void keeperRaisesOverOtherPrograms()
    {
        TempStore store;
        {
            AppState seed;
            seed.setProtectionEnabled(true);
        }
        FakePlatform platform;
        MainWindow window(platform.services());
        // Clearing the record drops raises made while the window was being built, so only the
        // calls below are counted.
        platform.stacking->raised.clear();
        platform.stacking->ownActive = true;
        // While the program's own window is active, ensureVisible raises nothing.
        window.runtime().filterOverlays()->ensureVisible();
        QVERIFY(platform.stacking->raised.isEmpty());
        platform.stacking->ownActive = false;
        QSignalSpy ticks(window.runtime().overlayKeeperTimer(), &QTimer::timeout);
        // The wait returns at the first timeout of the running one-second keeper, well inside ten
        // seconds.
        QVERIFY(ticks.wait(10000)); // the running keeper itself
        // At least one raise per overlay; more are allowed if the keeper ticked again in the
        // meantime.
        QVERIFY(platform.stacking->raised.size() >= 3);
    }

    // A platform that reports what comes over the overlays needs no keeper timer: it stays stopped with
    // protection on, and a report re-raises the overlays.
    void noKeeperTimerWhereChangesAreReported()
    {
        TempStore store;
        {
            AppState seed;
            seed.setProtectionEnabled(true);
        }
        FakePlatform platform;
        // Set before the window is built, so the runtime sees a reporting platform from the start.
        platform.stacking->reportsChanges = true;
        MainWindow window(platform.services());
        QVERIFY(allOverlaysVisible(window, true));
        QVERIFY(!window.runtime().overlayKeeperTimer()->isActive());
        window.toggleProtection();
        // Turning protection off and on again must not start the keeper either.
        window.toggleProtection();
        QVERIFY(!window.runtime().overlayKeeperTimer()->isActive());
        platform.stacking->raised.clear();
        emit platform.stacking->stackingChanged();
        // Each report raises each of the three overlays exactly once.
        QCOMPARE(platform.stacking->raised.size(), 3);
    }

    // Screens coming and going reach the overlays through the application's screen signals.
    void screenSignals()
    {
        TempStore store;
        {
            AppState seed;
            seed.setProtectionEnabled(true);
        }
        FakePlatform platform;
        MainWindow window(platform.services());
        FilterOverlayController *overlays = window.runtime().filterOverlays();
        QList<QScreen *> screens = QGuiApplication::screens();
        // The controller now reads screens from this local list, so removing a screen from it and
        // emitting screenRemoved looks like an unplugged screen to the controller.
        overlays->setScreenList([&screens] { return screens; });
        QScreen *unplugged = screens.takeLast();
        // A QPointer turns null when the overlay object is deleted, which is how its deletion is
        // observed below.
        QPointer<FilterOverlayWindow> gone = overlays->overlayFor(unplugged);
        emit qApp->screenRemoved(unplugged);
        QCOMPARE(overlays->overlayCount(), 2);
        // Runs the pending deferred deletions so that the removed overlay is actually destroyed
        // before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());

        // The screen goes back into the list first, so the list the controller reads contains it
        // when screenAdded arrives.
        screens.append(unplugged);
        emit qApp->screenAdded(unplugged);
        QCOMPARE(overlays->overlayCount(), 3);
        FilterOverlayWindow *added = overlays->overlayFor(unplugged);
        QVERIFY(added);
        QVERIFY(added->isVisible());
        // The new overlay is shown at once because protection is on, and it covers the full
        // geometry of its screen.
        QCOMPARE(added->geometry(), unplugged->geometry());
    }
};

// Runs offscreen with three screens.
int main(int argc, char *argv[])
{
    // The XXXXXX part is replaced to give a unique name; the file object lives until main returns,
    // so the file outlasts the application that reads it.
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/glarewell-screens-XXXXXX.json"));
    if (!config.open()) {
        return 1;
    }
    // Three screens side by side: each x is the sum of the widths before it, 0, then 1280, then
    // 1280 + 1024 = 2304.
    config.write(R"({"screens": [
        {"name": "a", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBase": 96, "dpr": 1},
        {"name": "b", "x": 1280, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBase": 96, "dpr": 1},
        {"name": "c", "x": 2304, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBase": 96, "dpr": 1}
    ]})");
    config.close();
    // Qt chooses the platform plugin when QApplication is constructed, so the variable must be set
    // before that.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestMainWindowFilter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowfilter.moc"
