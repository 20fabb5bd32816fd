/*
 * Tests the user's pause by building a MainWindow over a fake platform and a manual clock, then
 * driving it through AppRuntime::perform, through AppAction names applied to AppState, or by
 * setting the stored end directly. Each test then checks that the stored end, PauseControl, the
 * AutoPause flags, the filter overlay, the reminder and keeper timers, the status line and the
 * dashboard text agree. init resets the clock to 14:00 and creates a fresh store and platform for
 * every test, and cleanup drops them. The restart tests close one window and open a second over
 * the same store and clock to see what survives. settle runs after every change, so queued work
 * has finished before anything is checked.
 */
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/pages/DashboardPage.h"
#include "app/runtime/AppRuntime.h"
#include "app/runtime/PauseControl.h"
#include "app/runtime/ReminderScheduler.h"
#include "overlays/FilterOverlayController.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppAction.h"
#include "state/AppState.h"
#include "state/Clock.h"
#include "state/PauseTimes.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

// Runs several passes of the event loop, because events posted while one pass is being handled may
// only run in a later pass; checking after a single pass could see a half-applied change.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

using Kind = AppAction::Kind;

} // namespace

// The user's pause from the tray or a shortcut: it holds the filter and every reminder until its stored end, a
// restart keeps it, and it ends by itself.
class TestUserPause : public QObject {
    Q_OBJECT

private slots:
    // Every test starts at 14:00 on the same day, so the expected ends below follow directly: 30
    // minutes gives 14:30, one hour gives 15:00, and until tomorrow gives 06:00 on the next day.
    void init()
    {
        m_clock.setNow(QDateTime(QDate(2026, 3, 14), QTime(14, 0)));
        m_store = std::make_unique<TempStore>();
        m_platform = std::make_unique<FakePlatform>();
    }
    // Releases the platform and the store in the reverse order of their creation in init.
    void cleanup()
    {
        m_platform.reset();
        m_store.reset();
    }

    void eachPauseHoldsEverything_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDateTime>("expectedEnd");
        QTest::addColumn<QString>("endText");
        const QDate day(2026, 3, 14);
        // The end text is only the time of day, so the until-tomorrow row shows 06:00 with no
        // date.
        QTest::newRow("30 minutes") << int(Kind::Pause30Minutes) << QDateTime(day, QTime(14, 30)) << "14:30";
        QTest::newRow("1 hour") << int(Kind::Pause1Hour) << QDateTime(day, QTime(15, 0)) << "15:00";
        QTest::newRow("until tomorrow") << int(Kind::PauseUntilTomorrow) << QDateTime(day.addDays(1), QTime(6, 0))
                                        << "06:00";
    }
    void eachPauseHoldsEverything()
    {
        QFETCH(int, kind);
        QFETCH(QDateTime, expectedEnd);
        QFETCH(QString, endText);
        MainWindow window(m_platform->services(), &m_clock);
        AppRuntime &runtime = window.runtime();
        enableEverything(window.state());
        // Lets the enabled settings take effect, so the checks below prove that the filter and the
        // break timer were running before the pause.
        settle();
        QVERIFY(runtime.filterOverlays()->levels().active);
        QVERIFY(runtime.reminders()->breakTimer()->isActive());

        // The data column holds the kind as an int, so it is cast back to AppAction::Kind here.
        runtime.perform(AppAction{Kind(kind)});
        settle();

        // The end stored in AppState and the end held by PauseControl must both match the expected
        // time.
        QCOMPARE(PauseTimes::fromStored(window.state().pausedUntil()), expectedEnd);
        QCOMPARE(runtime.pauseControl()->pausedUntil(), expectedEnd);
        QVERIFY(runtime.autoPause().isUserPaused());
        QVERIFY(!runtime.autoPause().isAutoPaused());
        QVERIFY(!runtime.filterOverlays()->levels().active);
        QVERIFY(!runtime.reminders()->breakTimer()->isActive());
        QVERIFY(!runtime.reminders()->relaxTimer()->isActive());
        QVERIFY(!runtime.overlayKeeperTimer()->isActive());
        QCOMPARE(runtime.statusLine(), QStringLiteral("Paused until %1").arg(endText));
        // Protection itself stays on: the pause ends without the user switching anything back.
        QVERIFY(window.state().protectionEnabled());

        // Shows the dashboard so its page is built; a null qobject_cast result fails the QVERIFY
        // instead of crashing on the next line.
        window.switchPage(0);
        settle();
        auto *dashboard = qobject_cast<DashboardPage *>(window.pageStack()->builtPage(0));
        QVERIFY(dashboard);
        QCOMPARE(dashboard->stateValue()->text(), QStringLiteral("Paused until %1").arg(endText));
        QVERIFY(dashboard->explanationText()->text().contains(
            QStringLiteral("Protection is paused until %1.").arg(endText)));
    }

    void resumeEndsThePause()
    {
        MainWindow window(m_platform->services(), &m_clock);
        AppRuntime &runtime = window.runtime();
        enableEverything(window.state());
        runtime.perform(AppAction{Kind::Pause1Hour});
        settle();
        QVERIFY(runtime.autoPause().isPaused());

        // Resume must empty the stored end and bring the filter and the break timer back.
        runtime.perform(AppAction{Kind::Resume});
        settle();
        QVERIFY(window.state().pausedUntil().isEmpty());
        QVERIFY(!runtime.autoPause().isPaused());
        QVERIFY(runtime.filterOverlays()->levels().active);
        QVERIFY(runtime.reminders()->breakTimer()->isActive());
        // The breaks count from the end of the pause: a full interval.
        QVERIFY(runtime.reminders()->breakTimer()->remainingTime() > ReminderScheduler::kBreakIntervalMs - 5000);
    }

    // A pause asked for while another holds replaces it: the later end, or the earlier one, as chosen.
    void anotherPauseReplacesTheFirst()
    {
        MainWindow window(m_platform->services(), &m_clock);
        AppRuntime &runtime = window.runtime();
        // The later pause (14:30) replaces the first pause (06:00 next day) even though it ends
        // earlier.
        runtime.perform(AppAction{Kind::PauseUntilTomorrow});
        runtime.perform(AppAction{Kind::Pause30Minutes});
        settle();
        QCOMPARE(runtime.pauseControl()->pausedUntil(), QDateTime(QDate(2026, 3, 14), QTime(14, 30)));
    }

    void restartDuringAPauseKeepsIt()
    {
        {
            MainWindow window(m_platform->services(), &m_clock);
            enableEverything(window.state());
            window.runtime().perform(AppAction{Kind::Pause1Hour});
            settle();
        }
        // The clock moves to 14:20, inside the one-hour pause that ends at 15:00.
        m_clock.advanceSeconds(20 * 60);
        // The second window has only the stored end to go on, so the pause it finds must come from
        // that stored value.
        MainWindow window(m_platform->services(), &m_clock);
        settle();
        AppRuntime &runtime = window.runtime();
        QVERIFY(runtime.autoPause().isUserPaused());
        QVERIFY(!runtime.filterOverlays()->levels().active);
        QVERIFY(!runtime.reminders()->breakTimer()->isActive());
        QCOMPARE(runtime.statusLine(), QStringLiteral("Paused until 15:00"));
        // The end is checked again within a minute, never later than the end itself.
        QVERIFY(runtime.pauseControl()->timer()->isActive());
        QVERIFY(runtime.pauseControl()->timer()->isActive());
        // At 14:20 there are 40 minutes left, which is more than the cap, so the timer waits
        // exactly kLongestWaitMs.
        QCOMPARE(runtime.pauseControl()->timer()->interval(), PauseControl::kLongestWaitMs);
    }

    // A restart after the end (the computer was off) finds no pause, and the stored end is removed.
    void restartAfterTheEnd()
    {
        {
            MainWindow window(m_platform->services(), &m_clock);
            enableEverything(window.state());
            window.runtime().perform(AppAction{Kind::Pause30Minutes});
            settle();
        }
        // The clock moves to 17:00, well past the 14:30 end, so the second window must clear the
        // stored value.
        m_clock.advanceSeconds(3 * 3600);
        MainWindow window(m_platform->services(), &m_clock);
        settle();
        QVERIFY(!window.runtime().autoPause().isPaused());
        QVERIFY(window.runtime().reminders()->breakTimer()->isActive());
        QVERIFY(window.state().pausedUntil().isEmpty());
    }

    void endsByItselfAtTheStoredTime()
    {
        MainWindow window(m_platform->services(), &m_clock);
        AppRuntime &runtime = window.runtime();
        enableEverything(window.state());
        runtime.perform(AppAction{Kind::Pause30Minutes});
        settle();
        // Counts pausedChanged signals so the test can prove that the pause ends exactly once.
        QSignalSpy resumed(&runtime.autoPause(), &AutoPause::pausedChanged);

        // A minute before the end nothing changes.
        m_clock.advanceSeconds(29 * 60);
        // Calls apply directly so the end is checked at 14:29 without waiting for the timer.
        runtime.pauseControl()->apply();
        settle();
        QVERIFY(runtime.autoPause().isUserPaused());
        QCOMPARE(resumed.count(), 0);
        // With 60 s left the next check is set for exactly that moment, 60 000 ms away.
        QCOMPARE(runtime.pauseControl()->timer()->interval(), 60 * 1000);

        // At the end the timer's check ends it: filter and reminders come back, and the store forgets the end.
        m_clock.advanceSeconds(60);
        // Emits timeout by hand to stand for the timer firing at 14:30; the {} argument builds
        // QTimer's private signal tag.
        emit runtime.pauseControl()->timer()->timeout({});
        settle();
        QVERIFY(!runtime.autoPause().isPaused());
        QCOMPARE(resumed.count(), 1);
        QVERIFY(runtime.filterOverlays()->levels().active);
        QVERIFY(runtime.reminders()->breakTimer()->isActive());
        QVERIFY(window.state().pausedUntil().isEmpty());
        QVERIFY(runtime.statusLine().startsWith(QStringLiteral("Next break in ")));
    }

    // The automatic pause (a full-screen program) and the user's pause are told apart: ending one keeps the other.
    void automaticPauseAndUserPauseAreApart()
    {
        MainWindow window(m_platform->services(), &m_clock);
        AppRuntime &runtime = window.runtime();
        enableEverything(window.state());
        runtime.perform(AppAction{Kind::Pause1Hour});
        settle();
        // Adds the automatic pause on top of the user's pause, so both flags are set before Resume
        // runs.
        runtime.autoPause().setPaused(true);
        QVERIFY(runtime.autoPause().isAutoPaused());
        runtime.perform(AppAction{Kind::Resume});
        settle();
        QVERIFY(!runtime.autoPause().isUserPaused());
        QVERIFY(runtime.autoPause().isPaused());
        QVERIFY(!runtime.reminders()->breakTimer()->isActive());
        // Only the user's part has ended, so the status line names the automatic pause and the
        // break timer stays stopped.
        QCOMPARE(runtime.statusLine(), QStringLiteral("Auto-paused"));
    }

    void statusLineNamesTheNextBreak_data()
    {
        QTest::addColumn<bool>("protection");
        QTest::addColumn<bool>("breakReminder");
        QTest::addColumn<int>("relaxMinutes");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("expected");
        // With the 20-minute break reminder and a 30-minute relax interval, the earlier of the
        // two, 20 min, is named; a 15-minute relax interval comes first instead.
        QTest::newRow("20-20-20 comes first") << true << true << 30 << "professional"
                                              << "Next break in 20 min";
        QTest::newRow("relax comes first") << true << true << 15 << "professional"
                                           << "Next break in 15 min";
        QTest::newRow("relax only") << true << false << 45 << "professional"
                                    << "Next break in 45 min";
        // A relax mode of none yields an empty status line even though protection is on.
        QTest::newRow("a relax reminder that shows nothing") << true << false << 45 << "none"
                                                             << "";
        // Protection off overrides every reminder setting.
        QTest::newRow("protection off") << false << true << 30 << "professional"
                                        << "Protection is off";
    }
    void statusLineNamesTheNextBreak()
    {
        QFETCH(bool, protection);
        QFETCH(bool, breakReminder);
        QFETCH(int, relaxMinutes);
        QFETCH(QString, mode);
        QFETCH(QString, expected);
        MainWindow window(m_platform->services(), &m_clock);
        AppState &state = window.state();
        state.setRelaxIntervalMinutes(relaxMinutes);
        state.setRelaxNotificationMode(mode);
        state.setBreakReminderEnabled(breakReminder);
        state.setProtectionEnabled(protection);
        settle();
        QCOMPARE(window.runtime().statusLine(), expected);
    }

    // The shortcuts' names lead to the same actions: from no pause each starts its own, and "resume" ends one.
    void pauseShortcutsAreActions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pausedBefore");
        QTest::addColumn<QDateTime>("end");
        const QDate day(2026, 3, 14);
        QTest::newRow("pause30Minutes") << "pause30Minutes" << false << QDateTime(day, QTime(14, 30));
        QTest::newRow("pause1Hour") << "pause1Hour" << false << QDateTime(day, QTime(15, 0));
        QTest::newRow("pauseUntilTomorrow") << "pauseUntilTomorrow" << false << QDateTime(day.addDays(1), QTime(6, 0));
        QTest::newRow("resume") << "resume" << true << QDateTime();
    }
    void pauseShortcutsAreActions()
    {
        QFETCH(QString, name);
        QFETCH(bool, pausedBefore);
        QFETCH(QDateTime, end);
        MainWindow window(m_platform->services(), &m_clock);
        AppState &state = window.state();
        if (pausedBefore) {
            // Stores an end 600 s ahead (14:10), so the resume row starts from a user pause.
            state.setPausedUntil(PauseTimes::toStored(m_clock.now().addSecs(600)));
        }
        settle();
        QCOMPARE(window.runtime().autoPause().isUserPaused(), pausedBefore);
        const std::optional<AppAction> action = AppAction::fromName(name);
        QVERIFY(action);
        // Each named action must change AppState exactly once, which the spy counts.
        QSignalSpy changes(&state, &AppState::changed);
        QVERIFY(action->applyTo(state));
        settle();
        QCOMPARE(changes.count(), 1);
        // In the resume row the end is an invalid QDateTime, so the pause must be gone and the
        // stored end must read back as invalid.
        QCOMPARE(window.runtime().autoPause().isUserPaused(), end.isValid());
        QCOMPARE(PauseTimes::fromStored(state.pausedUntil()), end);
    }

private:
    // Turns on protection and both reminders so there is a running filter and running timers for a
    // pause to hold.
    static void enableEverything(AppState &state)
    {
        state.setProtectionEnabled(true);
        state.setBreakReminderEnabled(true);
        state.setRelaxEyesReminderEnabled(true);
    }

    // Lives for the whole test object; init puts it back to 14:00 before each test.
    ManualClock m_clock;
    // Kept in unique_ptrs so that init and cleanup can replace them for each test.
    std::unique_ptr<TempStore> m_store;
    std::unique_ptr<FakePlatform> m_platform;
};

QTEST_MAIN(TestUserPause)
#include "tst_userpause.moc"
