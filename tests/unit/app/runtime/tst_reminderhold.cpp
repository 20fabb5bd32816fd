#include "TempStore.h"
#include "app/runtime/BreakReminders.h"
#include "app/runtime/ReminderHold.h"
#include "app/runtime/ReminderScheduler.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppAction.h"
#include "state/AppState.h"
#include "state/AutoPause.h"
#include "state/Clock.h"

#include <QTest>
#include <QTimer>

namespace {

using Reminder = ReminderHold::Reminder;
using Quiet = QuietSignals::State;

// A scheduler with protection and both breaks on, its timers armed; reminder windows are recorded, not shown.
struct Fixture {
    TempStore store;
    // Away from the exercise reminder's minute (09:00 by default).
    ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(10, 0))};
    AppState state{nullptr, &clock};
    FakePlatform platform;
    AutoPause autoPause;
    ReminderScheduler scheduler{state, platform.services(), autoPause};
    ReminderHold *hold = scheduler.hold();
    QStringList shown;

    Fixture()
    {
        scheduler.handlers()->setDialogRunner([this](const ReminderRequest &request) { shown << request.title; });
        scheduler.handlers()->setBeep([] {});
        state.setProtectionEnabled(true);
        state.setBreakReminderEnabled(true);
        state.setRelaxEyesReminderEnabled(true);
        scheduler.applyTimers();
    }
    void setQuiet(bool capturing, bool doNotDisturb) { platform.quiet->setState(Quiet{capturing, doNotDisturb}); }
    void breakFallsDue() { emit scheduler.breakTimer()->timeout({}); }
    void relaxFallsDue() { emit scheduler.relaxTimer()->timeout({}); }
    // The minute after the quiet ends passes.
    void minutePasses()
    {
        QTimer *timer = hold->releaseTimer();
        QVERIFY(timer->isActive());
        timer->stop(); // as a single-shot timer is when it fires
        emit timer->timeout({});
        QCoreApplication::processEvents();
    }
};

} // namespace

// Reminders that fall due during a call or do-not-disturb wait, and come a minute after it ends.
class TestReminderHold : public QObject {
    Q_OBJECT

private slots:
    void dueBreakWaitsAndComesAMinuteAfter_data()
    {
        QTest::addColumn<bool>("capturing");
        QTest::addColumn<bool>("doNotDisturb");
        QTest::newRow("a call") << true << false;
        QTest::newRow("do-not-disturb") << false << true;
        QTest::newRow("both") << true << true;
    }
    void dueBreakWaitsAndComesAMinuteAfter()
    {
        QFETCH(bool, capturing);
        QFETCH(bool, doNotDisturb);
        Fixture f;
        f.setQuiet(capturing, doNotDisturb);
        QVERIFY(f.hold->holding());
        f.breakFallsDue();
        QVERIFY(f.shown.isEmpty());
        QVERIFY(f.hold->isWaiting(Reminder::Break));
        QVERIFY(!f.hold->releaseTimer()->isActive());

        f.setQuiet(false, false);
        // Still held during the minute after: a break due now waits for the same release.
        QVERIFY(f.hold->holding());
        QCOMPARE(f.hold->releaseTimer()->interval(), ReminderHold::kReleaseDelayMs);
        f.breakFallsDue();
        QVERIFY(f.shown.isEmpty());

        f.minutePasses();
        QCOMPARE(f.shown, QStringList{QStringLiteral("20-20-20 Break")});
        QVERIFY(!f.hold->holding());
        QVERIFY(!f.hold->isWaiting(Reminder::Break));
        // Afterwards breaks come at once again.
        f.breakFallsDue();
        QCOMPARE(f.shown.size(), 2);
    }

    // A call that starts again within the minute keeps the reminder waiting for the next end.
    void quietAgainWithinTheMinute()
    {
        Fixture f;
        f.setQuiet(true, false);
        f.relaxFallsDue();
        f.setQuiet(false, false);
        QVERIFY(f.hold->releaseTimer()->isActive());
        f.setQuiet(true, false);
        QVERIFY(!f.hold->releaseTimer()->isActive());
        QVERIFY(f.hold->isWaiting(Reminder::Relax));
        f.setQuiet(false, false);
        f.minutePasses();
        QCOMPARE(f.shown, QStringList{QStringLiteral("Relax Eyes")});
    }

    // A relax break and a 20-20-20 notice that both waited: the longer rest comes, once.
    void waitingRelaxCoversTheShortBreak()
    {
        Fixture f;
        f.setQuiet(true, false);
        f.breakFallsDue();
        f.relaxFallsDue();
        f.breakFallsDue();
        f.setQuiet(false, false);
        f.minutePasses();
        QCOMPARE(f.shown, QStringList{QStringLiteral("Relax Eyes")});
    }

    // A waiting relax reminder that would show nothing covers nothing: the 20-20-20 notice that waited comes.
    void breakComesWhenTheRelaxShowsNothing_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("relaxOff");
        QTest::newRow("relax mode none") << "none" << false;
        QTest::newRow("relax switched off during the call") << "professional" << true;
    }
    void breakComesWhenTheRelaxShowsNothing()
    {
        QFETCH(QString, mode);
        QFETCH(bool, relaxOff);
        Fixture f;
        f.state.setRelaxNotificationMode(mode);
        f.setQuiet(true, false);
        f.breakFallsDue();
        f.relaxFallsDue();
        if (relaxOff) {
            f.state.setRelaxEyesReminderEnabled(false);
            f.scheduler.applyTimers();
        }
        f.setQuiet(false, false);
        f.minutePasses();
        QCOMPARE(f.shown, QStringList{QStringLiteral("20-20-20 Break")});
    }

    // After a reminder that waited, the cycle counts from it: the timer's old schedule brings nothing minutes later.
    void cyclesCountFromTheReleasedReminder()
    {
        Fixture f;
        f.setQuiet(true, false);
        f.breakFallsDue();
        f.relaxFallsDue();
        QTest::qWait(50); // the timers' own countdowns move on meanwhile
        f.setQuiet(false, false);
        f.minutePasses();
        QCOMPARE(f.shown, QStringList{QStringLiteral("Relax Eyes")});
        QVERIFY(f.scheduler.breakTimer()->remainingTime() > ReminderScheduler::kBreakIntervalMs - 40);
        QVERIFY(f.scheduler.relaxTimer()->remainingTime() > 30 * 60 * 1000 - 40);
    }

    // A call that starts while a released break is on screen keeps the rest waiting for its end.
    void newCallDuringAReleasedBreak()
    {
        Fixture f;
        f.state.setExerciseReminderTime(QTime(9, 30));
        f.state.setExerciseReminderEnabled(true);
        f.setQuiet(true, false);
        f.relaxFallsDue();
        f.clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 10)));
        f.scheduler.handlers()->checkExerciseReminder();
        f.scheduler.handlers()->setDialogRunner([&f](const ReminderRequest &request) {
            f.shown << request.title;
            if (request.title == QLatin1String("Relax Eyes")) {
                f.setQuiet(true, false); // the phone rings during the break
            }
        });
        f.setQuiet(false, false);
        f.minutePasses();
        QCOMPARE(f.shown, QStringList{QStringLiteral("Relax Eyes")});
        QVERIFY(f.hold->isWaiting(Reminder::Exercise));
        f.setQuiet(false, false);
        f.minutePasses();
        QCOMPARE(f.shown, (QStringList{QStringLiteral("Relax Eyes"), QStringLiteral("Exercise Reminder")}));
    }

    // The user pauses during the minute after a call: the exercise reminder that waited comes after the pause,
    // and only on its own day.
    void exerciseReminderWaitsOnThroughAPause_data()
    {
        QTest::addColumn<int>("daysLater");
        QTest::addColumn<bool>("comes");
        QTest::newRow("the pause ends the same day") << 0 << true;
        QTest::newRow("the pause ends the next day") << 1 << false;
    }
    void exerciseReminderWaitsOnThroughAPause()
    {
        QFETCH(int, daysLater);
        QFETCH(bool, comes);
        Fixture f;
        f.state.setExerciseReminderTime(QTime(9, 30));
        f.state.setExerciseReminderEnabled(true);
        f.setQuiet(true, false);
        f.clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 10)));
        f.scheduler.handlers()->checkExerciseReminder();
        f.setQuiet(false, false);
        f.autoPause.setUserPaused(true);
        f.minutePasses();
        QVERIFY(f.shown.isEmpty());
        f.clock.setNow(QDateTime(QDate(2026, 3, 2).addDays(daysLater), QTime(8, 0)));
        f.autoPause.setUserPaused(false);
        f.scheduler.applyTimers();
        QTest::qWait(20);
        QCOMPARE(f.shown, comes ? QStringList{QStringLiteral("Exercise Reminder")} : QStringList());
    }

    void settingOffLetsRemindersThrough()
    {
        Fixture f;
        f.setQuiet(true, false);
        f.breakFallsDue();
        QVERIFY(f.shown.isEmpty());

        // Switched off during the call: what waited comes at once (from the event loop), and nothing waits after.
        f.state.setHoldDuringCallsEnabled(false);
        f.scheduler.applyTimers();
        QTRY_COMPARE(f.shown, QStringList{QStringLiteral("20-20-20 Break")});
        f.relaxFallsDue();
        QCOMPARE(f.shown.size(), 2);
        QVERIFY(!f.hold->holding());
    }

    // What waited through a call does not come if the breaks were paused or switched off meanwhile.
    void waitingBreakDroppedWhenNoLongerDue_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("protection off") << "protection";
        QTest::newRow("20-20-20 off") << "break";
        QTest::newRow("user pause") << "pause";
    }
    void waitingBreakDroppedWhenNoLongerDue()
    {
        QFETCH(QString, change);
        Fixture f;
        f.setQuiet(true, false);
        f.breakFallsDue();
        if (change == QLatin1String("protection")) {
            f.state.setProtectionEnabled(false);
        } else if (change == QLatin1String("break")) {
            f.state.setBreakReminderEnabled(false);
        } else {
            f.autoPause.setUserPaused(true);
        }
        f.scheduler.applyTimers();
        f.setQuiet(false, false);
        f.minutePasses();
        QVERIFY(f.shown.isEmpty());
    }

    // The daily exercise reminder's minute during a call: it comes after the call, the same day only once.
    void exerciseReminderWaitsToo()
    {
        Fixture f;
        f.state.setExerciseReminderTime(QTime(9, 30));
        f.state.setExerciseReminderEnabled(true);
        f.setQuiet(false, true);
        f.clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 10)));
        f.scheduler.handlers()->checkExerciseReminder();
        QVERIFY(f.shown.isEmpty());
        QVERIFY(f.hold->isWaiting(Reminder::Exercise));
        f.setQuiet(false, false);
        f.minutePasses();
        QCOMPARE(f.shown, QStringList{QStringLiteral("Exercise Reminder")});
        f.clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 40)));
        f.scheduler.handlers()->checkExerciseReminder();
        QCOMPARE(f.shown.size(), 1);
    }

    // Its minute during the user's pause: it comes when the pause ends.
    void exerciseReminderAfterTheUsersPause()
    {
        Fixture f;
        f.state.setExerciseReminderTime(QTime(9, 30));
        f.state.setExerciseReminderEnabled(true);
        f.autoPause.setUserPaused(true);
        f.clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 10)));
        f.scheduler.handlers()->checkExerciseReminder();
        QVERIFY(f.shown.isEmpty());
        f.autoPause.setUserPaused(false);
        f.scheduler.applyTimers();
        QTRY_COMPARE(f.shown, QStringList{QStringLiteral("Exercise Reminder")});
    }

    // Asked for by the user, a break is never held: the test buttons and a remote "start relax" come at once.
    void askedForBreaksAreNotHeld()
    {
        Fixture f;
        f.setQuiet(true, false);
        f.scheduler.handlers()->showBreakReminder();
        f.scheduler.handlers()->previewRelaxReminder();
        QCOMPARE(f.shown, (QStringList{QStringLiteral("20-20-20 Break"), QStringLiteral("Relax Eyes")}));
    }

    void nothingQuietNothingHeld()
    {
        Fixture f;
        QVERIFY(!f.hold->holding());
        f.breakFallsDue();
        QCOMPARE(f.shown.size(), 1);
        QVERIFY(!f.hold->releaseTimer()->isActive());
    }
};

QTEST_MAIN(TestReminderHold)
#include "tst_reminderhold.moc"
