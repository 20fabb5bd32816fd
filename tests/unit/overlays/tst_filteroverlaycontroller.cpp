/*
 * Drives FilterOverlayController against a fake platform, under the offscreen Qt platform set up
 * with three screens. It checks the per-screen overlay windows and the gamma-ramp fallback. Each
 * test builds a Fixture whose controller reads a screen list that the test edits. syncOverlays()
 * matches the overlays to that list, and updateOverlays() then pushes visibility, colour and
 * opacities. FakeStacking records which windows were raised, kept above, watched or made
 * input-transparent, and its flags and signals play the compositor, our own active window and
 * stacking reports. Smooth transitions run as QPropertyAnimation children of each overlay, which
 * the helpers jump to their end.
 */
#include "TempStore.h"
#include "overlays/FilterOverlayController.h"
#include "overlays/FilterOverlayWindow.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/AutoPause.h"

#include <QApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTemporaryFile>
#include <QWindow>
#include <QtTest>

namespace {

// Counts paint events on watched widgets. Returning false lets each event still reach the widget,
// so counting changes nothing.
class PaintCounter : public QObject {
public:
    void watch(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// The controller's animations are found as children of the overlay, so their count shows whether
// an update animated.
QList<QPropertyAnimation *> animationsOf(FilterOverlayWindow *overlay)
{
    return overlay->findChildren<QPropertyAnimation *>();
}

// Jumping each animation to its duration sets its end value at once, instead of waiting 350 ms in
// real time.
void finishAnimations(FilterOverlayWindow *overlay)
{
    for (QPropertyAnimation *animation : animationsOf(overlay)) {
        animation->setCurrentTime(animation->duration());
    }
}

// Objects deleted later only go when their posted DeferredDelete events are delivered. This
// delivers them now, so QPointer checks can see the deletion without running the event loop.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A controller over a screen list the test changes at will, with its own store and fake platform.
struct Fixture {
    // Members are built in declaration order. The controller comes last because it takes state,
    // the stacking fake and autoPause, so it is also destroyed first.
    TempStore store;
    AppState state;
    FakePlatform platform;
    // A copy of Qt's list. Removing a screen here changes only what the lambda below returns.
    QList<QScreen *> screens = QGuiApplication::screens();
    AutoPause autoPause;
    FilterOverlayController controller{state, *platform.stacking, autoPause};

    Fixture()
    {
        // The lambda captures this, so each call returns the current screens. The Fixture
        // therefore has to stay where it was built.
        controller.setScreenList([this] { return screens; });
        // Off here so updates set their values at once and no animations appear unless a test
        // turns them on.
        state.setSmoothTransitionEnabled(false);
    }

    // Protection on, with one overlay per screen on show.
    void showFilter()
    {
        state.setProtectionEnabled(true);
        // Sync comes first, because the update can only show overlays that already exist.
        controller.syncOverlays();
        controller.updateOverlays();
    }
};

} // namespace

class TestFilterOverlayController : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The test platform is configured with three screens side by side.
        QCOMPARE(QGuiApplication::screens().size(), 3);
    }

    void oneHiddenOverlayPerScreen()
    {
        TempStore store;
        AppState state;
        FakePlatform platform;
        AutoPause autoPause;
        FilterOverlayController controller(state, *platform.stacking, autoPause);
        // With no screen list set, sync falls back to the application's three screens.
        controller.syncOverlays(); // the application's own screens by default
        QCOMPARE(controller.overlayCount(), 3);
        for (QScreen *screen : QGuiApplication::screens()) {
            FilterOverlayWindow *overlay = controller.overlayFor(screen);
            QVERIFY(overlay);
            QCOMPARE(overlay->targetScreen(), screen);
            QCOMPARE(overlay->geometry(), screen->geometry());
            QVERIFY(!overlay->isVisible());
            // Overlays are top-level windows with no QObject parent.
            QVERIFY(overlay->parent() == nullptr);
            // Input transparency is already set at creation, while the overlay is still hidden.
            QVERIFY(platform.stacking->inputTransparent.contains(overlay->windowHandle()));
        }
        // A second run changes nothing.
        const QList<FilterOverlayWindow *> before = controller.overlays();
        controller.syncOverlays();
        QCOMPARE(controller.overlayCount(), 3);
        for (FilterOverlayWindow *overlay : before) {
            QVERIFY(controller.overlays().contains(overlay));
        }
    }

    // Unplugging hides and deletes only that screen's overlay; plugging it in again creates one new overlay.
    void screensComeAndGo()
    {
        Fixture f;
        f.showFilter();
        QScreen *first = f.screens.at(0);
        QScreen *second = f.screens.at(1);
        QScreen *third = f.screens.at(2);
        // A QPointer goes null when its overlay is deleted, which tells kept overlays apart from
        // removed ones.
        QPointer<FilterOverlayWindow> keptA = f.controller.overlayFor(first);
        QPointer<FilterOverlayWindow> removed = f.controller.overlayFor(second);
        QPointer<FilterOverlayWindow> keptB = f.controller.overlayFor(third);

        f.screens.removeOne(second);
        f.controller.syncOverlays();
        QCOMPARE(f.controller.overlayCount(), 2);
        QVERIFY(!f.controller.overlayFor(second));
        // The removed overlay still exists right after sync. It is hidden, and its deletion waits
        // for the deferred-delete flush.
        FilterOverlayWindow *removedOverlay = removed.data();
        QVERIFY(removedOverlay);
        QVERIFY(!removedOverlay->isVisible());
        flushDeferredDeletes();
        QVERIFY(removed.isNull());
        QCOMPARE(f.controller.overlayFor(first), keptA.data());
        QCOMPARE(f.controller.overlayFor(third), keptB.data());
        // Sync alone leaves the other overlays on show.
        for (FilterOverlayWindow *kept : f.controller.overlays()) {
            QVERIFY(kept->isVisible());
        }

        f.screens.append(second);
        f.controller.syncOverlays();
        // The new overlay is shown only by the update that follows sync.
        f.controller.updateOverlays();
        QCOMPARE(f.controller.overlayCount(), 3);
        FilterOverlayWindow *added = f.controller.overlayFor(second);
        QVERIFY(added);
        QVERIFY(added != keptA && added != keptB);
        QCOMPARE(added->geometry(), second->geometry());
        QVERIFY(added->isVisible());
        QCOMPARE(f.controller.overlayFor(first), keptA.data());

        // An empty list removes every overlay, and they are deleted at the next flush.
        f.screens.clear();
        f.controller.syncOverlays();
        QCOMPARE(f.controller.overlayCount(), 0);
        flushDeferredDeletes();
        QVERIFY(keptA.isNull() && keptB.isNull());
    }

    // Visibility and the pushed values follow protection, the auto-pause and the colour.
    void updateFollowsTheSettings_data()
    {
        QTest::addColumn<int>("intensity");
        QTest::addColumn<bool>("protection");
        QTest::addColumn<bool>("autoPaused");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<double>("tint");
        QTest::addColumn<double>("dim");
        QTest::newRow("active") << 60 << true << false << true << 0.33 << 0.3;
        QTest::newRow("active with nothing to paint") << 0 << true << false << true << 0.0 << 0.0;
        QTest::newRow("protection off") << 60 << false << false << false << 0.0 << 0.0;
        QTest::newRow("auto-paused") << 60 << true << true << false << 0.0 << 0.0;
    }

    void updateFollowsTheSettings()
    {
        QFETCH(int, intensity);
        QFETCH(bool, protection);
        QFETCH(bool, autoPaused);
        QFETCH(bool, visible);
        QFETCH(double, tint);
        QFETCH(double, dim);
        Fixture f;
        f.state.setFilterIntensity(intensity);
        // Dimming follows intensity, so the row with nothing to paint has both at zero. Intensity
        // 60 gives tint 60 × 0.0055 = 0.33, and dimming 50 gives dim 0.3.
        f.state.setDimmingStrength(intensity == 0 ? 0 : 50);
        f.state.setSelectedFilterColor(QColor(244, 67, 54));
        f.state.setProtectionEnabled(protection);
        f.controller.syncOverlays();
        // Auto-pause is set after sync and before the update, so only updateOverlays has to read
        // it.
        f.autoPause.setPaused(autoPaused);
        f.controller.updateOverlays();

        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            QCOMPARE(overlay->isVisible(), visible);
            // Hidden overlays still receive opacities, which are zero for them.
            QVERIFY(qAbs(overlay->tintOpacity() - tint) < 1e-9);
            QVERIFY(qAbs(overlay->dimOpacity() - dim) < 1e-9);
            // The colour is pushed even to overlays that stay hidden.
            QCOMPARE(overlay->tintColor(), QColor(244, 67, 54));
            // Only overlays on show are kept above and raised.
            QCOMPARE(f.platform.stacking->keptAbove.contains(overlay->windowHandle()), visible);
            QCOMPARE(f.platform.stacking->raised.contains(overlay->windowHandle()), visible);
            QVERIFY(animationsOf(overlay).isEmpty());
        }
    }

    // Switching off hides the overlays at once but keeps them; switching on shows the same ones.
    void offHidesButKeeps()
    {
        Fixture f;
        f.showFilter();
        const QList<FilterOverlayWindow *> shown = f.controller.overlays();
        f.state.setProtectionEnabled(false);
        f.controller.updateOverlays();
        // The count stays at 3: switching off hides the overlays without deleting them.
        QCOMPARE(f.controller.overlayCount(), 3);
        for (FilterOverlayWindow *overlay : shown) {
            QVERIFY(!overlay->isVisible());
        }
        f.state.setProtectionEnabled(true);
        f.controller.updateOverlays();
        for (FilterOverlayWindow *overlay : shown) {
            QVERIFY(overlay->isVisible());
        }
    }

    // With smooth transitions both opacities glide over 350 ms from what is shown to the new target.
    void smoothTransition()
    {
        Fixture f;
        f.state.setSmoothTransitionEnabled(true);
        f.state.setFilterIntensity(100);
        f.state.setDimmingStrength(0);
        f.showFilter();

        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            QVERIFY(overlay->isVisible());
            const QList<QPropertyAnimation *> animations = animationsOf(overlay);
            QCOMPARE(animations.size(), 2);
            QStringList properties;
            for (QPropertyAnimation *animation : animations) {
                properties.append(QString::fromLatin1(animation->propertyName()));
                QCOMPARE(animation->targetObject(), overlay);
                QCOMPARE(animation->duration(), 350);
                QCOMPARE(animation->state(), QAbstractAnimation::Running);
                QCOMPARE(animation->easingCurve().type(), QEasingCurve::Linear);
                // Fresh overlays start from 0, so the glide runs from nothing. The dim animation
                // exists too, even though its target is also 0.
                QCOMPARE(animation->startValue().toDouble(), 0.0);
            }
            properties.sort();
            QCOMPARE(properties, QStringList({QStringLiteral("dimOpacity"), QStringLiteral("tintOpacity")}));
            finishAnimations(overlay);
            // Intensity 100 gives the tint target 0.55.
            QCOMPARE(overlay->tintOpacity(), 0.55);
            QCOMPARE(overlay->dimOpacity(), 0.0);
            // Finished animations delete themselves.
            flushDeferredDeletes();
            QVERIFY(animationsOf(overlay).isEmpty());
        }

        // Switching off fades out on the already hidden window.
        f.state.setProtectionEnabled(false);
        f.controller.updateOverlays();
        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            // The overlays are hidden at once while both animations still run down to zero.
            QVERIFY(!overlay->isVisible());
            QCOMPARE(animationsOf(overlay).size(), 2);
            finishAnimations(overlay);
            QCOMPARE(overlay->tintOpacity(), 0.0);
        }
    }

    // Differences of at most 0.001 in both opacities are applied at once without an animation.
    void transitionThreshold_data()
    {
        QTest::addColumn<double>("shownTint");
        QTest::addColumn<double>("shownDim");
        QTest::addColumn<bool>("animated");
        // The target is tint 0.275, dim 0.3 (intensity 50, dimming 50).
        QTest::newRow("tint off by 0.0005") << 0.2755 << 0.3 << false;
        // 0.2741 is 0.0009 below 0.275 and 0.3009 is 0.0009 above 0.3, so both are inside the
        // threshold.
        QTest::newRow("both off by 0.0009") << 0.2741 << 0.3009 << false;
        QTest::newRow("tint off by 0.002") << 0.277 << 0.3 << true;
        // One opacity over the threshold is enough for both to be animated.
        QTest::newRow("only dim off by 0.002") << 0.275 << 0.298 << true;
    }

    void transitionThreshold()
    {
        QFETCH(double, shownTint);
        QFETCH(double, shownDim);
        QFETCH(bool, animated);
        Fixture f;
        f.state.setSmoothTransitionEnabled(true);
        f.state.setFilterIntensity(50);
        f.state.setDimmingStrength(50);
        f.state.setProtectionEnabled(true);
        // One screen is enough, and overlays() then holds just that one.
        f.screens = {f.screens.first()};
        f.controller.syncOverlays();
        FilterOverlayWindow *overlay = f.controller.overlays().first();
        // Set directly on the overlay, bypassing the controller, to pose as the values already on
        // show.
        overlay->setTintOpacity(shownTint);
        overlay->setDimOpacity(shownDim);

        f.controller.updateOverlays();
        QCOMPARE(animationsOf(overlay).size(), animated ? 2 : 0);
        if (!animated) {
            // Inside the threshold, the exact target replaces the shown value.
            QCOMPARE(overlay->tintOpacity(), 0.275);
            QCOMPARE(overlay->dimOpacity(), 0.3);
        }
    }

    // The runtime loop pushes the settings after every change, related or not: the same values must cost
    // neither a repaint nor an animation.
    void unchangedSettingsCostNothing()
    {
        Fixture f;
        f.state.setSmoothTransitionEnabled(true);
        f.showFilter();
        PaintCounter counter;
        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            finishAnimations(overlay);
            // Waits for the first exposure so the initial paint is done before counting starts.
            QVERIFY(QTest::qWaitForWindowExposed(overlay));
            counter.watch(overlay);
        }
        // Removes the finished animations and lets pending paints run before the counter is reset.
        flushDeferredDeletes();
        QCoreApplication::processEvents();
        counter.paints = 0;

        f.state.setBreakReminderEnabled(true); // unrelated
        f.controller.syncOverlays();
        f.controller.updateOverlays();
        f.controller.updateOverlays();
        // Any repaint the refreshes had posted would be delivered here.
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            QVERIFY(animationsOf(overlay).isEmpty());
        }

        // A real change repaints (through the animation).
        f.state.setFilterIntensity(90);
        f.controller.updateOverlays();
        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            QCOMPARE(animationsOf(overlay).size(), 2);
            finishAnimations(overlay);
        }
        // Repaints come through the event loop, so the count is polled until it rises.
        QTRY_VERIFY(counter.paints > 0);
    }

    void keeperReshowsAndRaises()
    {
        Fixture f;
        f.showFilter();
        FakeStacking &stacking = *f.platform.stacking;

        // Another program in front: every overlay is re-raised; one that went missing is shown again.
        FilterOverlayWindow *lost = f.controller.overlays().first();
        lost->hide();
        stacking.raised.clear();
        stacking.keptAbove.clear();
        // The counts are 3: every overlay is raised, not only the one that was shown again.
        f.controller.ensureVisible();
        QVERIFY(lost->isVisible());
        QCOMPARE(stacking.raised.size(), 3);
        QCOMPARE(stacking.keptAbove.size(), 3);

        // One of our own windows in front: shown again, but not raised over it.
        stacking.ownActive = true;
        lost->hide();
        stacking.raised.clear();
        stacking.keptAbove.clear();
        f.controller.ensureVisible();
        QVERIFY(lost->isVisible());
        QVERIFY(stacking.raised.isEmpty());
        QVERIFY(stacking.keptAbove.isEmpty());
    }

    // A refresh re-raises overlays that are already on show only where nothing else keeps them on top; an overlay
    // shown again is raised either way.
    void refreshRaisesOnlyWithoutReports_data()
    {
        QTest::addColumn<bool>("reportsChanges");
        QTest::addColumn<int>("raisedByRefresh");
        QTest::newRow("platform follows the stacking order") << true << 0;
        QTest::newRow("platform reports nothing") << false << 3;
    }

    void refreshRaisesOnlyWithoutReports()
    {
        QFETCH(bool, reportsChanges);
        QFETCH(int, raisedByRefresh);
        Fixture f;
        FakeStacking &stacking = *f.platform.stacking;
        stacking.reportsChanges = reportsChanges;
        f.showFilter();
        // The first showing raises all three either way.
        QCOMPARE(stacking.raised.size(), 3);

        stacking.raised.clear();
        stacking.keptAbove.clear();
        f.state.setBreakReminderEnabled(true); // unrelated
        f.controller.syncOverlays();
        f.controller.updateOverlays();
        // With reports, a refresh raises nothing. Without them, it raises all three and keeps them
        // above.
        QCOMPARE(stacking.raised.size(), raisedByRefresh);
        QCOMPARE(stacking.keptAbove.size(), raisedByRefresh);

        FilterOverlayWindow *hidden = f.controller.overlays().first();
        hidden->hide();
        stacking.raised.clear();
        // The update shows the hidden overlay again and raises it even where reports make other
        // raises unneeded. Without reports all three are raised, as before.
        f.controller.updateOverlays();
        QVERIFY(hidden->isVisible());
        QVERIFY(stacking.raised.contains(hidden->windowHandle()));
        QCOMPARE(stacking.raised.size(), reportsChanges ? 1 : 3);
    }

    // Where the platform reports changes, the controller hands it the shown overlays to watch, re-raises them
    // when told that something came over them, and follows blending coming and going.
    void followsReportedChanges()
    {
        Fixture f;
        FakeStacking &stacking = *f.platform.stacking;
        stacking.reportsChanges = true;
        f.showFilter();
        // Only overlays on show are handed over to be watched, one per screen.
        QCOMPARE(stacking.watched.size(), 3);
        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            QVERIFY(stacking.watched.contains(overlay->windowHandle()));
        }

        stacking.raised.clear();
        // A report re-raises every overlay.
        emit stacking.stackingChanged();
        QCOMPARE(stacking.raised.size(), 3);

        // Our own window in front: the report changes nothing.
        stacking.ownActive = true;
        stacking.raised.clear();
        emit stacking.stackingChanged();
        QVERIFY(stacking.raised.isEmpty());
        stacking.ownActive = false;

        // Blending off hides the overlays and stops watching them. Turning it back on shows them
        // and watches them again, without an update call.
        stacking.blending = false;
        emit stacking.blendingChanged();
        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            QVERIFY(!overlay->isVisible());
        }
        QVERIFY(stacking.watched.isEmpty());
        stacking.blending = true;
        emit stacking.blendingChanged();
        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            QVERIFY(overlay->isVisible());
        }
        QCOMPARE(stacking.watched.size(), 3);

        // Protection off: nothing is watched and a report raises nothing.
        f.state.setProtectionEnabled(false);
        f.controller.updateOverlays();
        QVERIFY(stacking.watched.isEmpty());
        stacking.raised.clear();
        emit stacking.stackingChanged();
        QVERIFY(stacking.raised.isEmpty());
    }

    // Where windows cannot be blended the colour ramps carry the filter; they are put back when protection goes
    // off, when blending returns, and when the controller goes away.
    void colourRampsWithoutBlending_data()
    {
        QTest::addColumn<bool>("blending");
        QTest::addColumn<bool>("rampsAvailable");
        QTest::addColumn<bool>("protection");
        QTest::addColumn<int>("path");
        QTest::addColumn<bool>("rampsInForce");
        using Path = FilterOverlayController::Path;
        // Path is stored as int so the data column holds a plain type.
        QTest::newRow("compositor") << true << true << true << int(Path::Overlays) << false;
        QTest::newRow("no compositor") << false << true << true << int(Path::ColourRamps) << true;
        // Protection off still picks the ramp path, but no ramps are applied.
        QTest::newRow("no compositor, protection off") << false << true << false << int(Path::ColourRamps) << false;
        // With neither blending nor ramps, the path is Unavailable.
        QTest::newRow("no compositor, no ramps") << false << false << true << int(Path::Unavailable) << false;
    }

    void colourRampsWithoutBlending()
    {
        QFETCH(bool, blending);
        QFETCH(bool, rampsAvailable);
        QFETCH(bool, protection);
        QFETCH(int, path);
        QFETCH(bool, rampsInForce);
        // Declared outside the block so it outlives the controller. The last check reads it after
        // the Fixture is destroyed.
        FakeGammaRamps ramps;
        ramps.isAvailable = rampsAvailable;
        {
            Fixture f;
            // Set before any update, so the first update can choose the path.
            f.controller.setGammaRamps(&ramps);
            QSignalSpy paths(&f.controller, &FilterOverlayController::pathChanged);
            f.platform.stacking->blending = blending;
            f.state.setFilterIntensity(100);
            f.state.setDimmingStrength(50);
            f.state.setSelectedFilterColor(QColor(244, 67, 54));
            f.state.setProtectionEnabled(protection);
            f.controller.syncOverlays();
            f.controller.updateOverlays();
            QCOMPARE(int(f.controller.path()), path);
            // Overlays is the starting path, so only a change away from it emits pathChanged,
            // once.
            QCOMPARE(paths.size(), path == int(FilterOverlayController::Path::Overlays) ? 0 : 1);
            QCOMPARE(ramps.isApplied(), rampsInForce);
            if (rampsInForce) {
                const FilterLevels levels = f.controller.levels();
                // The applied transfer equals what rampTransfer gives for the controller's current
                // levels and the chosen colour.
                QVERIFY(ramps.applied.last() ==
                        FilterLevels::rampTransfer(QColor(244, 67, 54), levels.tint, levels.dim));
                for (FilterOverlayWindow *overlay : f.controller.overlays()) {
                    // While the ramps carry the filter, the overlays stay hidden.
                    QVERIFY(!overlay->isVisible());
                }
                // Protection off puts the ramps back; on again applies them again.
                f.state.setProtectionEnabled(false);
                f.controller.updateOverlays();
                QVERIFY(!ramps.isApplied());
                // Exactly one restore for that switch-off.
                QCOMPARE(ramps.restoreCalls, 1);
                f.state.setProtectionEnabled(true);
                f.controller.updateOverlays();
                QVERIFY(ramps.isApplied());
                // A compositor starts: the overlays take over and the ramps go back.
                f.platform.stacking->blending = true;
                emit f.platform.stacking->blendingChanged();
                QVERIFY(!ramps.isApplied());
                QCOMPARE(f.controller.path(), FilterOverlayController::Path::Overlays);
                // The last signal's argument carries the new path.
                QCOMPARE(paths.last().first().value<FilterOverlayController::Path>(),
                         FilterOverlayController::Path::Overlays);
                for (FilterOverlayWindow *overlay : f.controller.overlays()) {
                    QVERIFY(overlay->isVisible());
                }
                // ... and stops again.
                f.platform.stacking->blending = false;
                emit f.platform.stacking->blendingChanged();
                // Losing blending again brings the ramps back without an update call.
                QVERIFY(ramps.isApplied());
            }
        }
        // Gone with the controller (the program quitting).
        QVERIFY(!ramps.isApplied());
    }

    void keeperIdleWhileInactive_data()
    {
        QTest::addColumn<bool>("protection");
        QTest::addColumn<bool>("autoPaused");
        QTest::newRow("protection off") << false << false;
        QTest::newRow("auto-paused") << true << true;
    }

    void keeperIdleWhileInactive()
    {
        QFETCH(bool, protection);
        QFETCH(bool, autoPaused);
        Fixture f;
        f.state.setProtectionEnabled(protection);
        f.controller.syncOverlays();
        f.autoPause.setPaused(autoPaused);
        f.controller.updateOverlays();
        f.platform.stacking->raised.clear();
        f.controller.ensureVisible();
        // The keeper neither raises nor shows anything while the filter is inactive.
        QVERIFY(f.platform.stacking->raised.isEmpty());
        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            QVERIFY(!overlay->isVisible());
        }
    }

    // Without a compositor a translucent overlay would be an opaque block: it stays hidden until blending
    // is back, and the keeper follows the compositor coming and going.
    void hiddenWhileWindowsCannotBlend()
    {
        Fixture f;
        f.state.setProtectionEnabled(true);
        // Blending is off before the first sync and update, so the overlays are never shown at
        // all.
        f.platform.stacking->blending = false;
        f.controller.syncOverlays();
        f.controller.updateOverlays();
        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            QVERIFY(!overlay->isVisible());
        }
        // The keeper also keeps them hidden while blending is off.
        f.controller.ensureVisible();
        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            QVERIFY(!overlay->isVisible());
        }

        f.platform.stacking->blending = true;
        // The keeper reads blending on each call; no blendingChanged signal is needed here.
        f.controller.ensureVisible();
        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            QVERIFY(overlay->isVisible());
        }
        f.platform.stacking->blending = false;
        f.controller.ensureVisible();
        for (FilterOverlayWindow *overlay : f.controller.overlays()) {
            QVERIFY(!overlay->isVisible());
        }
    }

    // A screen that changes size takes its overlay along on the next update.
    void updateReappliesGeometry()
    {
        Fixture f;
        f.state.setProtectionEnabled(true);
        f.controller.syncOverlays();
        FilterOverlayWindow *overlay = f.controller.overlayFor(f.screens.at(2));
        // Any stray geometry is replaced by the screen's own on the next update: the right screen,
        // 800 × 600 at x 2304.
        overlay->setGeometry(1, 2, 3, 4);
        f.controller.updateOverlays();
        QCOMPARE(overlay->geometry(), f.screens.at(2)->geometry());
    }
};

// Runs offscreen with three screens so that screens can be taken away and given back.
int main(int argc, char *argv[])
{
    // The XXXXXX part is replaced to make the name unique. The file stays on disk until config is
    // destroyed at the end of main, which covers the whole run.
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/glarewell-screens-XXXXXX.json"));
    if (!config.open()) {
        return 1;
    }
    // Three screens side by side with no gap: 0 + 1024 = 1024 and 1024 + 1280 = 2304.
    config.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBase": 96, "dpr": 1},
        {"name": "middle", "x": 1024, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBase": 96, "dpr": 1},
        {"name": "right", "x": 2304, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBase": 96, "dpr": 1}
    ]})");
    config.close();
    // Must be set before QApplication is constructed, because the platform plugin is chosen then.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.fileName().toLocal8Bit());
    // A widgets application, since the overlays are widgets.
    QApplication app(argc, argv);
    TestFilterOverlayController test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filteroverlaycontroller.moc"
