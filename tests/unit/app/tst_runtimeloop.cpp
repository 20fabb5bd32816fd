/*
 * Exercises the runtime loop that starts and stops the reminder, keeper, usage, day/night and
 * foreground timers from the application's settings, along with main window behaviour built on it.
 * Most tests build a MainWindow over a fresh FakePlatform and temporary store with a ManualClock.
 * They change settings through window.state() and read timer state from window.runtime(). Other
 * tests build an AppState and a ReminderScheduler on their own and call applyTimers themselves.
 * init runs before each test, so every window gets a new store, a new platform and the same clock
 * time; cleanup releases them afterwards.
 */
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/pages/ProtectPage.h"
#include "app/pages/protect/FilterTab.h"
#include "app/runtime/AppRuntime.h"
#include "app/runtime/BreakReminders.h"
#include "app/runtime/ReminderScheduler.h"
#include "overlays/FilterOverlayController.h"
#include "overlays/FilterOverlayWindow.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/AutoPause.h"
#include "state/Clock.h"
#include "ui/breaks/ReminderDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QSettings>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

// The runtime loop: which timers run for which settings, and that running countdowns are not restarted
// by unrelated changes. A countdown that was left alone has less than its full interval remaining after a
// short wait; a restarted one is back at the full interval.
class TestRuntimeLoop : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Each test starts at ten o'clock; tests that need the exercise minute set their own time.
        m_clock.setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); // away from the exercise reminder's minute
        m_store = std::make_unique<TempStore>();
        m_platform = std::make_unique<FakePlatform>();
    }
    void cleanup()
    {
        // The platform is released before the store, the reverse of the order in which init
        // creates them.
        m_platform.reset();
        m_store.reset();
    }

    void unrelatedChangeKeepsBreakCountdown()
    {
        MainWindow window(m_platform->services(), &m_clock);
        AppState &state = window.state();
        state.setBreakReminderEnabled(true);
        state.setProtectionEnabled(true);
        QTimer *breakTimer = window.runtime().reminders()->breakTimer();
        QVERIFY(breakTimer->isActive());
        // 1200000 ms is a 20-minute break countdown.
        QCOMPARE(breakTimer->interval(), 1200000);
        // After 40 ms an untouched countdown has at most 1200000 - 40 ms left; the check below
        // uses 1200000 - 30, which allows 10 ms of slack.
        QTest::qWait(40);

        state.setDimmingStrength(10);
        // Dimming and focus height have nothing to do with breaks, so neither may restart the
        // countdown.
        state.setFocusHeightPixels(400);
        QVERIFY(breakTimer->isActive());
        QVERIFY2(breakTimer->remainingTime() <= 1200000 - 30, "the countdown was restarted");
    }

    void protectionOffStopsReminderTimersAndKeeper()
    {
        MainWindow window(m_platform->services(), &m_clock);
        AppState &state = window.state();
        state.setBreakReminderEnabled(true);
        state.setProtectionEnabled(true);
        QVERIFY(window.runtime().reminders()->breakTimer()->isActive());
        QVERIFY(window.runtime().reminders()->relaxTimer()->isActive());
        // With protection on, the break and relax countdowns and the overlay keeper all run.
        QVERIFY(window.runtime().overlayKeeperTimer()->isActive());

        state.setProtectionEnabled(false);
        QVERIFY(!window.runtime().reminders()->breakTimer()->isActive());
        QVERIFY(!window.runtime().reminders()->relaxTimer()->isActive());
        QVERIFY(!window.runtime().overlayKeeperTimer()->isActive());
        // Tracking and the day/night check never stop.
        QVERIFY(window.runtime().usageTimer()->isActive());
        QVERIFY(window.runtime().dayNightTimer()->isActive());

        state.setProtectionEnabled(true);
        // Turning protection back on starts a fresh countdown, so nearly the full 1200000 ms
        // remain.
        QCOMPARE(window.runtime().reminders()->breakTimer()->remainingTime() > 1190000, true);
        QVERIFY(window.runtime().overlayKeeperTimer()->isActive());
    }

    // Values as the store holds them: hand-edited or synced values are loaded without the setters' limits.
    void relaxInterval_data()
    {
        // Each row writes raw numbers straight into the store, without the setters' limits;
        // minutes go in and the timer interval in milliseconds comes out, so 30 minutes gives 30 *
        // 60000 = 1800000.
        QTest::addColumn<bool>("pomodoro");
        QTest::addColumn<int>("relaxMinutes");
        QTest::addColumn<int>("workMinutes");
        QTest::addColumn<int>("expectedMs");
        QTest::newRow("interval 30") << false << 30 << 45 << 1800000;
        // Zero and negative minute counts fall back to one minute, which is 60000 ms.
        QTest::newRow("interval 0 runs at one minute") << false << 0 << 45 << 60000;
        QTest::newRow("negative interval runs at one minute") << false << -5 << 45 << 60000;
        // With pomodoro on, the relax timer follows the work minutes, 25 * 60000 = 1500000,
        // whatever the relax interval says.
        QTest::newRow("pomodoro uses work minutes") << true << 30 << 25 << 1500000;
        // 35791 minutes is the largest count whose milliseconds fit in an int: 35791 * 60000 =
        // 2147460000, while 35792 * 60000 would pass 2147483647 and wrap to a negative value.
        QTest::newRow("huge interval is capped, not negative") << false << 1000000 << 45 << 35791 * 60000;
        QTest::newRow("pomodoro work 0 runs at one minute") << true << 30 << 0 << 60000;
        QTest::newRow("negative pomodoro work runs at one minute") << true << 30 << -20 << 60000;
        QTest::newRow("huge pomodoro work is capped") << true << 30 << 2000000000 << 35791 * 60000;
    }
    void relaxInterval()
    {
        QFETCH(bool, pomodoro);
        QFETCH(int, relaxMinutes);
        QFETCH(int, workMinutes);
        QFETCH(int, expectedMs);
        {
            // The store handle lives only in this scope, so the raw values are written before
            // AppState reads them.
            const auto store = TempStore::open();
            store->setValue(QStringLiteral("pomodoroEnabled"), pomodoro);
            store->setValue(QStringLiteral("relaxIntervalMinutes"), relaxMinutes);
            store->setValue(QStringLiteral("pomodoroWorkMinutes"), workMinutes);
            store->setValue(QStringLiteral("protectionEnabled"), true);
        }
        // No window exists here: the state reads the temporary store, and the test calls
        // applyTimers itself to arm the scheduler.
        AppState state(nullptr, &m_clock);
        AutoPause autoPause;
        ReminderScheduler scheduler(state, autoPause);
        scheduler.applyTimers();
        QVERIFY(scheduler.relaxTimer()->isActive());
        QCOMPARE(scheduler.relaxTimer()->interval(), expectedMs);
    }

    void pomodoroWorkChangeRestartsRelaxTimerButRestDoesNot()
    {
        MainWindow window(m_platform->services(), &m_clock);
        AppState &state = window.state();
        state.setPomodoroEnabled(true);
        state.setProtectionEnabled(true);
        QTimer *relax = window.runtime().reminders()->relaxTimer();
        // 45 minutes is the work length the state starts with.
        QCOMPARE(relax->interval(), 45 * 60000);
        QTest::qWait(40);

        // Changing only the rest length leaves the running work countdown as it was.
        state.setPomodoroRestMinutes(10);
        QVERIFY2(relax->remainingTime() <= 45 * 60000 - 30, "a rest change restarted the work countdown");

        // A new work length takes effect at once: the interval becomes 30 * 60000 and the timer
        // keeps running.
        state.setPomodoroWorkMinutes(30);
        QCOMPARE(relax->interval(), 30 * 60000);
        QVERIFY(relax->isActive());
    }

    void autoPausedStopsReminderTimers()
    {
        AppState state(nullptr, &m_clock);
        state.setBreakReminderEnabled(true);
        state.setProtectionEnabled(true);
        AutoPause autoPause;
        ReminderScheduler scheduler(state, autoPause);
        scheduler.applyTimers();
        QVERIFY(scheduler.breakTimer()->isActive());
        // The scheduler is applied again after the pause is set, and from then on neither reminder
        // countdown runs.
        autoPause.set(true, AutoPause::kFullScreenRule);
        scheduler.applyTimers();
        QVERIFY(!scheduler.breakTimer()->isActive());
        QVERIFY(!scheduler.relaxTimer()->isActive());
    }

    // The auto pause the main window shares: setting it hides the filter at once and stops the reminder timers
    // and the overlay keeper; the runtime loop lifts it when no foreground feature needs it any more.
    void autoPauseIsSharedByOverlaysAndTimers()
    {
        MainWindow window(m_platform->services(), &m_clock);
        AppState &state = window.state();
        state.setBreakReminderEnabled(true);
        state.setAutoPauseEnabled(true);
        state.setProtectionEnabled(true);
        QVERIFY(window.runtime().filterOverlays()->levels().active);
        QVERIFY(window.runtime().reminders()->breakTimer()->isActive());

        // A full-screen window of another program comes to the front.
        ForegroundWindow player;
        // Frame and screen are the same 1920 x 1080 rectangle at the origin, which makes the
        // window full screen.
        player.id = 7;
        player.processId = 4321;
        player.processName = QStringLiteral("mpv");
        player.frame = player.screen = QRect(0, 0, 1920, 1080);
        // The runtime reacts to the fake foreground service bringing this window to the front.
        m_platform->foreground->bringToFront(player);
        QVERIFY(window.runtime().autoPause().isPaused());
        // The overlays are hidden at once, but the timers may stop a little later, hence the
        // QTRY_VERIFY below.
        QVERIFY(!window.runtime().filterOverlays()->levels().active);
        for (const FilterOverlayWindow *overlay : window.runtime().filterOverlays()->overlays()) {
            QVERIFY(!overlay->isVisible());
        }
        QTRY_VERIFY(!window.runtime().reminders()->breakTimer()->isActive());
        QVERIFY(!window.runtime().reminders()->relaxTimer()->isActive());
        QVERIFY(!window.runtime().overlayKeeperTimer()->isActive());

        state.setAutoPauseEnabled(false); // nothing watches the foreground any more
        // Turning the feature off lifts the pause and clears the rule key; the timers and the
        // keeper then resume, and the filter is active again.
        QVERIFY(!window.runtime().autoPause().isPaused());
        QCOMPARE(window.runtime().autoPause().activeRuleKey(), QString());
        QTRY_VERIFY(window.runtime().reminders()->breakTimer()->isActive());
        QVERIFY(window.runtime().overlayKeeperTimer()->isActive());
        QVERIFY(window.runtime().filterOverlays()->levels().active);
    }

    // Arming runs the exercise check every time, not only when its timer starts.
    void exerciseCheckRunsOnEveryApply()
    {
        // Ten seconds past nine o'clock lies inside the exercise reminder's minute.
        m_clock.setNow(QDateTime(QDate(2026, 3, 14), QTime(9, 0, 10)));
        AppState state(nullptr, &m_clock);
        AutoPause autoPause;
        ReminderScheduler scheduler(state, autoPause);
        int shown = 0;
        // The dialog runner and the beep are replaced, so a due reminder only bumps the counter
        // instead of opening a dialog or making a sound.
        scheduler.handlers()->setDialogRunner([&shown](const ReminderRequest &) { ++shown; });
        scheduler.handlers()->setBeep([] {});
        scheduler.applyTimers();
        QCOMPARE(shown, 1);
        QVERIFY(scheduler.exerciseTimer()->isActive());
        // From then on the exercise check repeats every 30 seconds.
        QCOMPARE(scheduler.exerciseTimer()->interval(), 30000);
        // The next day, in the same minute: applying again runs the check and shows a second
        // reminder without waiting for the timer.
        m_clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0, 40)));
        scheduler.applyTimers();
        QCOMPARE(shown, 2);

        // Once the reminder is disabled, applying neither shows a reminder nor leaves the exercise
        // timer running.
        state.setExerciseReminderEnabled(false);
        m_clock.setNow(QDateTime(QDate(2026, 3, 16), QTime(9, 0, 40)));
        scheduler.applyTimers();
        QCOMPARE(shown, 2);
        QVERIFY(!scheduler.exerciseTimer()->isActive());
    }

    // Building the window never opens a reminder: one due at start (the exercise reminder in its minute) opens
    // from the event loop, once the program is up and its single-instance endpoint answers.
    void firstReminderCheckRunsFromTheEventLoop()
    {
        m_clock.setNow(QDateTime(QDate(2026, 3, 14), QTime(9, 0, 10)));
        bool constructing = true;
        QStringList shownWhileConstructing;
        QStringList shown;
        // Polls every 10 ms for a modal ReminderDialog, records its title and accepts it. A dialog
        // opened during construction would run its own event loop, so the poll could fire while
        // constructing is still true.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *dialog = qobject_cast<ReminderDialog *>(QApplication::activeModalWidget())) {
                (constructing ? shownWhileConstructing : shown).append(dialog->windowTitle());
                dialog->accept();
            }
        });
        poll.start();
        MainWindow window(m_platform->services(), &m_clock);
        constructing = false;
        QCOMPARE(shownWhileConstructing, QStringList());
        // The exercise reminder appears only after construction, once the event loop runs.
        QTRY_COMPARE(shown, QStringList{QStringLiteral("Exercise Reminder")});
    }

    void foregroundTimerFollowsItsFeatures_data()
    {
        QTest::addColumn<bool>("protection");
        QTest::addColumn<QString>("feature");
        QTest::addColumn<bool>("running");
        // Each row turns on at most one foreground feature; auto pause needs protection, while the
        // magic and mini windows keep the timer running without it.
        QTest::newRow("nothing") << true << QString() << false;
        QTest::newRow("auto pause") << true << "autoPause" << true;
        QTest::newRow("auto pause without protection") << false << "autoPause" << false;
        QTest::newRow("app rules") << true << "appRules" << true;
        QTest::newRow("full screen") << true << "fullScreen" << true;
        QTest::newRow("magic window without protection") << false << "magic" << true;
        QTest::newRow("mini window without protection") << false << "mini" << true;
    }
    void foregroundTimerFollowsItsFeatures()
    {
        QFETCH(bool, protection);
        QFETCH(QString, feature);
        QFETCH(bool, running);
        MainWindow window(m_platform->services(), &m_clock);
        AppState &state = window.state();
        // Every feature setter is called, so only the named feature ends up enabled.
        state.setProtectionEnabled(protection);
        state.setAutoPauseEnabled(feature == QLatin1String("autoPause"));
        state.setAppRulesEnabled(feature == QLatin1String("appRules"));
        state.setFullScreenAutoPauseEnabled(feature == QLatin1String("fullScreen"));
        state.setMagicWindowEnabled(feature == QLatin1String("magic"));
        state.setMiniFloatingWindowEnabled(feature == QLatin1String("mini"));
        QCOMPARE(window.runtime().foregroundTimer()->isActive(), running);
    }

    void switchPageChecksItsButton()
    {
        MainWindow window(m_platform->services(), &m_clock);
        // The button for page 0 starts checked.
        QCOMPARE(window.navigationGroup()->checkedId(), 0);
        window.switchPage(2);
        QCOMPARE(window.pageStack()->currentIndex(), 2);
        QCOMPARE(window.navigationGroup()->checkedId(), 2);
        // The devices page has no button: the page changes, the checked button stays.
        window.switchPage(5);
        QCOMPARE(window.pageStack()->currentIndex(), 5);
        QCOMPARE(window.navigationGroup()->checkedId(), 2);
        window.switchPage(2);
        QCOMPARE(window.pageStack()->currentIndex(), 2);
        QCOMPARE(window.navigationGroup()->checkedId(), 2);
    }

    // A start builds no page; a page built later shows the settings as they are then, and from then on follows
    // every change.
    void pagesBuiltOnFirstUse()
    {
        MainWindow window(m_platform->services(), &m_clock);
        for (int i = 0; i < window.pageStack()->count(); ++i) {
            // builtPage returns nullptr for a page that has not been created yet.
            QCOMPARE(window.pageStack()->builtPage(i), nullptr);
        }
        window.state().setFilterIntensity(77);
        window.state().setDimmingStrength(12);
        // Asking for the filter tab builds the Protect page, page 1, which then shows the values
        // set before it existed.
        FilterTab *tab = window.protectPage()->filterTab();
        QCOMPARE(window.pageStack()->builtPage(1), window.protectPage());
        QCOMPARE(tab->intensitySlider()->value(), 77);
        QCOMPARE(tab->dimmingSlider()->value(), 12);
        window.state().setFilterIntensity(30);
        // Later changes may reach the page asynchronously, so this check retries.
        QTRY_COMPARE(tab->intensitySlider()->value(), 30);
        // Still only the page asked for.
        QCOMPARE(window.pageStack()->builtPage(4), nullptr);
        window.switchPage(4);
        QVERIFY(window.pageStack()->builtPage(4));
        // Switching to page 4 builds only that page, and page 2 stays unbuilt.
        QCOMPARE(window.pageStack()->builtPage(2), nullptr);
    }

    void autostartEntryFollowsSettingAtEveryStart()
    {
        {
            MainWindow window(m_platform->services(), &m_clock);
            // The setting is on at the start, so building the window registers the autostart entry
            // with the executable's path and the --background argument.
            QVERIFY(m_platform->autostart->enabled);
            QCOMPARE(m_platform->autostart->lastArguments, QStringList{QStringLiteral("--background")});
            QCOMPARE(m_platform->autostart->lastExecutable, QCoreApplication::applicationFilePath());
            window.state().setStartWithWindows(false);
            QVERIFY(!m_platform->autostart->enabled);
            QVERIFY(!window.state().startWithWindows());
        }
        // The setting stays off in the store shared by both windows, so an entry switched on from
        // outside is removed again at the next start.
        m_platform->autostart->enabled = true;
        MainWindow restarted(m_platform->services(), &m_clock);
        QVERIFY(!m_platform->autostart->enabled);
    }

    void quitReleasesHotkeysAndCloses()
    {
        MainWindow window(m_platform->services(), &m_clock);
        window.show();
        // Counts the calls made so far, so the check below only needs quitting to add one more
        // unregister call.
        const int before = m_platform->hotkeys->unregisterAllCalls;
        window.quitFromTray();
        QVERIFY(m_platform->hotkeys->unregisterAllCalls > before);
        QVERIFY(!window.isVisible());
    }

private:
    std::unique_ptr<TempStore> m_store;
    std::unique_ptr<FakePlatform> m_platform;
    // A fixed start time, which init sets again before every test.
    ManualClock m_clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
};

QTEST_MAIN(TestRuntimeLoop)
#include "tst_runtimeloop.moc"
