/*
 * Checks that the main window ties the platform's foreground reports, its polling timer, the
 * day/night schedule and global hotkeys to the filter state, using a fake platform, a manual clock
 * and a temporary store. Each test seeds settings through a short-lived AppState before the window
 * is built, and the window reads them when it is constructed. A full-screen foreground window
 * starts an auto-pause that hides the overlays and stops the break and overlay-keeper timers.
 * Hotkey presses go through the fake platform, which can refuse combinations, and they change
 * AppState.
 */
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/pages/ProtectPage.h"
#include "app/pages/protect/WindowsShortcutsTab.h"
#include "app/runtime/AppRuntime.h"
#include "app/runtime/HotkeyActions.h"
#include "app/runtime/ReminderScheduler.h"
#include "overlays/FilterOverlayController.h"
#include "overlays/FilterOverlayWindow.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/Clock.h"
#include "ui/widgets/HotkeyEdit.h"

#include <QTimer>
#include <QtTest>

namespace {

// The screen every test window sits on. A frame equal to it counts as full screen here: the frame
// (100,100,800,600) ends the pause.
const QRect kMonitor(0, 0, 1920, 1080);

// Only the frame changes between calls. The id, process and screen are fixed, so whether the frame
// covers kMonitor decides the full-screen case.
ForegroundWindow player(const QRect &frame)
{
    ForegroundWindow window;
    window.id = 42;
    window.processId = 4242;
    window.processName = QStringLiteral("mpv");
    window.frame = frame;
    window.screen = kMonitor;
    return window;
}

// True if at least one overlay is shown. An empty overlay list gives false.
bool overlaysVisible(const MainWindow &window)
{
    const QList<FilterOverlayWindow *> overlays = window.runtime().filterOverlays()->overlays();
    return std::any_of(overlays.begin(), overlays.end(), [](FilterOverlayWindow *o) { return o->isVisible(); });
}

} // namespace

// The main window runs the automatic filter control and the shortcuts with the platform's services.
class TestMainWindowAutoFilter : public QObject {
    Q_OBJECT

private slots:
    // The seed object is destroyed at the inner closing brace, before any window exists.
    // Protection on makes the overlays visible at start, and the break reminder gives a break
    // timer that the pause can stop. Smooth transitions are off because the tests read overlay
    // values right after a state change.
    void init()
    {
        m_store = std::make_unique<TempStore>();
        {
            AppState seed;
            seed.setProtectionEnabled(true);
            seed.setBreakReminderEnabled(true);
            seed.setSmoothTransitionEnabled(false);
        }
        m_platform = std::make_unique<FakePlatform>();
    }
    // Released in the reverse order of init, so the platform goes before the store.
    void cleanup()
    {
        m_platform.reset();
        m_store.reset();
    }

    // A full-screen window reported by the platform pauses the filter and the break timers at once; when
    // it leaves, both come back.
    void fullScreenWindowPausesAndResumes()
    {
        MainWindow window(m_platform->services(), &m_clock);
        window.state().setAutoPauseEnabled(true);
        // Turning auto-pause on is what starts the foreground timer.
        QVERIFY(window.runtime().foregroundTimer()->isActive());
        QVERIFY(overlaysVisible(window));

        // bringToFront notifies the window, so the pause and the hidden overlays are checked
        // without waiting. Only the break timer is checked with QTRY, because it stops in a later
        // event-loop turn.
        m_platform->foreground->bringToFront(player(kMonitor));
        QVERIFY(window.runtime().autoPause().isPaused());
        QVERIFY(!overlaysVisible(window));
        QTRY_VERIFY(!window.runtime().reminders()->breakTimer()->isActive());
        QVERIFY(!window.runtime().overlayKeeperTimer()->isActive());

        // An 800x600 frame is smaller than kMonitor, so the pause ends and the overlays and both
        // timers come back.
        m_platform->foreground->bringToFront(player(QRect(100, 100, 800, 600)));
        QVERIFY(!window.runtime().autoPause().isPaused());
        QVERIFY(overlaysVisible(window));
        QTRY_VERIFY(window.runtime().reminders()->breakTimer()->isActive());
        QVERIFY(window.runtime().overlayKeeperTimer()->isActive());
    }

    // A source that cannot report changes is asked by the two-second check.
    void timerCatchesWhatIsNotReported()
    {
        MainWindow window(m_platform->services(), &m_clock);
        window.state().setAutoPauseEnabled(true);
        // Assigning the window directly sends no notification, so nothing is paused yet. The 2000
        // ms foreground timer must find it, and the 3000 ms timeout leaves room for one tick.
        m_platform->foreground->window = player(kMonitor);
        QVERIFY(!window.runtime().autoPause().isPaused());
        QCOMPARE(window.runtime().foregroundTimer()->interval(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(window.runtime().autoPause().isPaused(), 3000);
    }

    // With no feature that needs it, the foreground is not looked at, even when the platform reports a change;
    // switching the features off ends a pause.
    void foregroundIgnoredWhileNotNeeded()
    {
        MainWindow window(m_platform->services(), &m_clock);
        // The full-screen rule on its own is enough to start watching the foreground. Its pause is
        // recorded under the rule key "__fullscreen__".
        window.state().setFullScreenAutoPauseEnabled(true);
        m_platform->foreground->bringToFront(player(kMonitor));
        QVERIFY(window.runtime().autoPause().isPaused());
        QCOMPARE(window.runtime().autoPause().activeRuleKey(), QStringLiteral("__fullscreen__"));

        window.state().setFullScreenAutoPauseEnabled(false);
        QVERIFY(!window.runtime().foregroundTimer()->isActive());
        QVERIFY(!window.runtime().autoPause().isPaused());
        QVERIFY(window.runtime().autoPause().activeRuleKey().isEmpty());
        // queries counts lookups on the fake foreground source. An unchanged count after
        // bringToFront shows the report was not acted on.
        const int queries = m_platform->foreground->queries;
        m_platform->foreground->bringToFront(player(kMonitor));
        QCOMPARE(m_platform->foreground->queries, queries);
        QVERIFY(!window.runtime().autoPause().isPaused());
    }

    // The schedule runs at start-up and with every refresh.
    void dayNightAtStartUp()
    {
        {
            AppState seed;
            seed.setAutoDayNightEnabled(true);
        }
        // A late-evening time falls in the night period. The schedule then applies intensity 70
        // and dimming 50 during construction, and the day/night timer rechecks every 60000 ms,
        // which is one minute.
        ManualClock night(QDateTime(QDate(2026, 3, 14), QTime(22, 30)));
        MainWindow window(m_platform->services(), &night);
        QVERIFY(window.state().isNightPeriod());
        QCOMPARE(window.state().filterIntensity(), 70);
        QCOMPARE(window.state().dimmingStrength(), 50);
        QVERIFY(window.runtime().dayNightTimer()->isActive());
        QCOMPARE(window.runtime().dayNightTimer()->interval(), 60000);
    }

    // A press of a registered combination changes the setting and the overlays follow.
    void hotkeyPressDrivesTheFilter()
    {
        {
            AppState seed;
            // The combinations are written in mixed spellings, such as "ctrl + alt + k". Of the
            // seeded ones, only id 3 (increaseColorTemp) ends up registered.
            seed.setHotkeyDecreaseBrightness(QStringLiteral("Ctrl+Alt+Down"));
            seed.setHotkeyIncreaseColorTemp(QStringLiteral("ctrl + alt + k"));
            seed.setHotkeyToggleProtection(QStringLiteral("F8"));
            seed.setFilterIntensity(50);
        }
        // The fake platform refuses F8, so toggleProtection gets no registration and a press of F8
        // later does nothing.
        m_platform->hotkeys->refused = QStringList{QStringLiteral("F8")};
        MainWindow window(m_platform->services(), &m_clock);
        const QHash<int, QString> expected{{3, QStringLiteral("increaseColorTemp")}};
        QCOMPARE(window.runtime().hotkeyActions()->registered(), expected);
        FilterOverlayWindow *overlay = window.runtime().filterOverlays()->overlays().first();
        const double before = overlay->tintOpacity();

        // press returns true only for a registered combination. One step raises intensity from 50
        // to 55, and the overlay's tint opacity grows with it.
        QVERIFY(m_platform->hotkeys->press(QStringLiteral("ctrl + alt + k")));
        QCOMPARE(window.state().filterIntensity(), 55);
        QVERIFY(overlay->tintOpacity() > before);
        // A press of the refused F8 returns false and leaves protection on.
        QVERIFY(!m_platform->hotkeys->press(QStringLiteral("F8")));
        QVERIFY(window.state().protectionEnabled());
    }

    // Capturing in a field drops the registrations until the field lets go; the new combination then
    // works at once.
    void capturingInAFieldSuspendsShortcuts()
    {
        MainWindow window(m_platform->services(), &m_clock);
        window.state().setHotkeyToggleFocus(QStringLiteral("F9"));
        // The toggle-focus shortcut is registered under id 6 as soon as the setting changes.
        QCOMPARE(m_platform->hotkeys->registered.value(6), QStringLiteral("F9"));
        HotkeyEdit *field = window.protectPage()->windowsShortcutsTab()->hotkeyField(QStringLiteral("Focus Read"));
        // A field that starts listening removes every registration, so a key typed into it cannot
        // fire a global shortcut.
        emit field->listeningChanged(true);
        QVERIFY(m_platform->hotkeys->registered.isEmpty());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::AltModifier);
        // Alt+R typed into the field is stored as the Focus Read shortcut, but nothing is
        // registered while the field still listens.
        QApplication::sendEvent(field, &press);
        QCOMPARE(window.state().hotkeyFocusRead(), QStringLiteral("Alt+R"));
        QVERIFY(m_platform->hotkeys->registered.isEmpty());
        // When listening ends, all shortcuts are registered again, and the new one appears under
        // id 9. Pressing it turns focus on in "read" mode.
        emit field->listeningChanged(false);
        QCOMPARE(m_platform->hotkeys->registered.value(9), QStringLiteral("Alt+R"));
        QVERIFY(m_platform->hotkeys->press(QStringLiteral("Alt+R")));
        QVERIFY(window.state().focusEnabled());
        QCOMPARE(window.state().focusMode(), QStringLiteral("read"));
    }

private:
    std::unique_ptr<TempStore> m_store;
    std::unique_ptr<FakePlatform> m_platform;
    // Fixed morning time used by every test here except the day/night one, which builds its own
    // night clock.
    ManualClock m_clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMainWindowAutoFilter)
#include "tst_mainwindowautofilter.moc"
