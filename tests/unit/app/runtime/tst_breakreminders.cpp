/*
 * Tests for the reminder logic that builds a ReminderRequest for each of four reminders: the
 * 20-20-20 notice, the relax break, the pomodoro break and the daily exercise reminder. No window
 * is shown. An injected dialog runner records each request, and a counter stands in for the beep.
 * Fixture wires one BreakReminders to an AppState with a pinned ManualClock, a FakePlatform and a
 * bare QTimer used as the relax timer, so each test can set idle time, keep-awake flags and the
 * time directly. SchedulerFixture goes through ReminderScheduler instead, to check how re-arming
 * with applyTimers treats an idle-paused remainder, and two tests build a full MainWindow to check
 * that settings changes reach the same handlers.
 */
#include "ModalResponder.h"
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/runtime/AppRuntime.h"
#include "app/runtime/BreakReminders.h"
#include "app/runtime/RelaxInterval.h"
#include "app/runtime/ReminderScheduler.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/AutoPause.h"
#include "state/Clock.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

// One minute in milliseconds, the unit shared by QTimer intervals, the fake idle time and
// relaxRemainingMs in these tests.
constexpr int kMinute = 60000;

// One scheduler over a fresh store, a pinned clock and a fake platform. Reminder windows are not shown:
// the runner records each request and can act while "the window is open".
struct Fixture {
    TempStore store;
    // Pinned to 09:00 local time, which exerciseReminderIsSkippedBehindAnotherReminder uses as its
    // exercise minute without moving the clock.
    ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::LocalTime)};
    AppState state{nullptr, &clock};
    FakePlatform platform;
    // Stands in for the relax cycle: tests start it by hand to fake a cycle in progress, then read
    // isActive and interval after a break, a pause or a resume.
    QTimer relaxTimer;
    AutoPause autoPause;
    // Built from members declared above it, so it is constructed after them; moving this line
    // higher would hand it unconstructed objects.
    BreakReminders reminders{state, platform.services(), autoPause, &relaxTimer};
    QList<ReminderRequest> shown;
    // Runs inside the dialog runner, that is while BreakReminders treats the window as open, so a
    // test can probe reminderActive, keep-awake state or re-entrant calls mid-break.
    std::function<void()> whileOpen;
    int beeps = 0;
    int applies = 0; // requests to arm the timers again

    Fixture()
    {
        // The request is appended before whileOpen runs, so shown already holds the current
        // request when the probe looks at it.
        reminders.setDialogRunner([this](const ReminderRequest &request) {
            shown.append(request);
            if (whileOpen) {
                whileOpen();
            }
        });
        reminders.setBeep([this] { ++beeps; });
        // Counts rearmRequested emissions; the idle-pause tests compare this against 0 or 1 to
        // tell a resume with a stored remainder from one that needs the timers armed from scratch.
        QObject::connect(&reminders, &BreakReminders::rearmRequested, [this] { ++applies; });
        // Protection is on by default here so resume and show paths are not blocked by it;
        // resumeRespectsProtectionAndPauses switches it off to check the blocked case.
        state.setProtectionEnabled(true);
    }
};

// A scheduler with its timers and the break logic behind them, protection on and the idle pause at five
// minutes, armed once; reminder windows are not shown.
struct SchedulerFixture {
    TempStore store;
    ManualClock clock;
    AppState state{nullptr, &clock};
    FakePlatform platform;
    AutoPause autoPause;
    ReminderScheduler scheduler{state, platform.services(), autoPause};
    // Points at the scheduler's own relax timer, valid for as long as the fixture holds the
    // scheduler.
    QTimer *relax = scheduler.relaxTimer();

    SchedulerFixture()
    {
        // No-op runner and beep, so showRelaxReminder in armingKeepsIdlePauseAndResumedRest
        // returns at once without a window.
        scheduler.handlers()->setDialogRunner([](const ReminderRequest &) {});
        scheduler.handlers()->setBeep([] {});
        state.setProtectionEnabled(true);
        state.setRelaxPauseOnIdleMinutes(5);
        // Arms once so the relax timer already runs the default 30-minute cycle when a test
        // starts, as armingKeepsIdlePauseAndResumedRest checks.
        scheduler.applyTimers();
    }
    // Sets the fake idle time and runs the idle-pause check a usage tick would run; with the
    // five-minute threshold, idleFor(6 * kMinute) pauses and idleFor(0) resumes.
    void idleFor(qint64 ms)
    {
        platform.idle->idle = ms;
        scheduler.handlers()->updateRelaxIdlePauseState();
    }
};

} // namespace

class BreakRemindersTest : public QObject {
    Q_OBJECT

private slots:
    // A fixed zone makes the local-time QDateTimes given to ManualClock map to the same instants
    // on every machine.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }

    // The notice is gated by its own switch, which is off by default, beeps once per notice and
    // ignores further show calls while it is open.
    void breakReminderShowsTheTwentySecondNotice()
    {
        Fixture f;
        f.reminders.showBreakReminder();
        QVERIFY(f.shown.isEmpty()); // disabled by default
        QCOMPARE(f.beeps, 0);

        f.state.setBreakReminderEnabled(true);
        bool activeWhileOpen = false;
        // All three show calls from inside the open window must be dropped: shown stays at one and
        // beeps at one, so reminderActive guards every kind of reminder, not only the break
        // notice.
        f.whileOpen = [&] {
            activeWhileOpen = f.reminders.reminderActive();
            f.reminders.showBreakReminder(); // the timer fires again while the notice is up
            f.reminders.showRelaxReminder();
            f.reminders.showExerciseReminder();
        };
        f.reminders.showBreakReminder();
        QCOMPARE(f.shown.size(), 1);
        QVERIFY(activeWhileOpen);
        // The active flag is cleared once the runner returns, so the next timer firing can show a
        // notice again.
        QVERIFY(!f.reminders.reminderActive());
        QCOMPARE(f.beeps, 1);
        const ReminderRequest &r = f.shown.first();
        QCOMPARE(r.title, QStringLiteral("20-20-20 Break"));
        QCOMPARE(r.message, QStringLiteral("Look at something 20 feet away for 20 seconds. This is the live desktop "
                                           "reminder linked to your Protect settings."));
        QCOMPARE(r.countdownSeconds, 20);
        QVERIFY(!r.fullScreen);
        QCOMPARE(r.transparencyPercent, 0);
        QVERIFY(r.fadeIn);
        QVERIFY(!r.lockAtEnd && !r.passwordRequired && !r.enforced && !r.resumeAllowed);
        QCOMPARE(r.snoozeLimit, 0);
        QVERIFY(r.alertSoundPath.isEmpty() && r.musicPath.isEmpty() && r.wallpaperPath.isEmpty());
    }

    // Minutes in the message are rounded half up, with a floor of one: 90 s is 1.5 and becomes 2,
    // 149 s is about 2.48 and becomes 2, 150 s is 2.5 and becomes 3, 20 s is about 0.33 but still
    // reads 1.
    void relaxMessageRoundsTheDuration_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("minutes");
        QTest::newRow("90 s") << 90 << "2";
        QTest::newRow("20 s") << 20 << "1";
        QTest::newRow("150 s rounds up") << 150 << "3";
        QTest::newRow("149 s") << 149 << "2";
        QTest::newRow("30 min") << 1800 << "30";
    }
    void relaxMessageRoundsTheDuration()
    {
        QFETCH(int, seconds);
        QFETCH(QString, minutes);
        Fixture f;
        f.state.setRelaxDurationSeconds(seconds);
        f.reminders.showRelaxReminder();
        QCOMPARE(f.shown.size(), 1);
        QCOMPARE(f.shown.first().title, QStringLiteral("Relax Eyes"));
        // Only the message is rounded; the countdown keeps the exact seconds.
        QCOMPARE(f.shown.first().countdownSeconds, seconds);
        QCOMPARE(f.shown.first().message,
                 QStringLiteral("Pause and relax for %1 minutes. Blink slowly, soften your focus, and let your eyes "
                                "reset.")
                     .arg(minutes));
    }

    // With pomodoro on, the relax reminder takes the pomodoro rest minutes instead of the relax
    // duration: 7 minutes give a 420-second countdown and the pomodoro title and message.
    void pomodoroBreakRestsForTheRestMinutes()
    {
        Fixture f;
        f.state.setPomodoroEnabled(true);
        f.state.setPomodoroRestMinutes(7);
        f.reminders.showRelaxReminder();
        QCOMPARE(f.shown.size(), 1);
        QCOMPARE(f.shown.first().title, QStringLiteral("Pomodoro Break"));
        QCOMPARE(f.shown.first().countdownSeconds, 7 * 60);
        QCOMPARE(f.shown.first().message,
                 QStringLiteral("Work session complete. Rest for 7 minutes before the next focus block."));
    }

    // Each break-screen setting passes straight into the request; snoozeLimit comes from the relax
    // delay limit. A regular relax break is full screen and enforced, unlike the 20-20-20 notice.
    void relaxBreakCarriesTheBreakScreenSettings()
    {
        Fixture f;
        f.state.setRelaxTransparencyPercent(30);
        f.state.setRelaxFadeEnabled(false);
        f.state.setRelaxLockAtEnd(true);
        f.state.setRelaxDelayLimit(2);
        f.state.setRelaxAlertSoundPath(QStringLiteral("/s/end.wav"));
        f.state.setRelaxMusicPath(QStringLiteral("/s/music.ogg"));
        f.state.setRelaxWallpaperPath(QStringLiteral("/p/wall.png"));
        f.state.setRelaxAllowResumeEnabled(true);
        f.reminders.showRelaxReminder();
        const ReminderRequest r = f.shown.value(0);
        QVERIFY(r.fullScreen);
        QCOMPARE(r.transparencyPercent, 30);
        QVERIFY(!r.fadeIn);
        QVERIFY(r.lockAtEnd);
        QCOMPARE(r.snoozeLimit, 2);
        QCOMPARE(r.alertSoundPath, QStringLiteral("/s/end.wav"));
        QCOMPARE(r.musicPath, QStringLiteral("/s/music.ogg"));
        QCOMPARE(r.wallpaperPath, QStringLiteral("/p/wall.png"));
        QVERIFY(r.enforced);
        QVERIFY(r.resumeAllowed);
    }

    // The password is required only when both the switch is on and a password is stored; either
    // one alone leaves it off.
    void passwordIsRequiredOnlyWhenSetAndSwitchedOn_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("set");
        QTest::addColumn<bool>("required");
        QTest::newRow("on and set") << true << true << true;
        QTest::newRow("on, none set") << true << false << false;
        QTest::newRow("off, set") << false << true << false;
    }
    void passwordIsRequiredOnlyWhenSetAndSwitchedOn()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, set);
        QFETCH(bool, required);
        Fixture f;
        f.state.setRelaxPasswordEnabled(enabled);
        if (set) {
            f.state.setRelaxPassword(QStringLiteral("open sesame"));
        }
        f.reminders.showRelaxReminder();
        const ReminderRequest r = f.shown.value(0);
        QCOMPARE(r.passwordRequired, required);
        // passwordCheck is filled in even when no password is required. It accepts only the exact
        // stored text, so a change of letter case fails, and it accepts nothing when no password
        // is stored.
        QVERIFY(r.passwordCheck);
        QCOMPARE(r.passwordCheck(QStringLiteral("open sesame")), set);
        QVERIFY(!r.passwordCheck(QStringLiteral("Open sesame")));
    }

    // The notification mode picks the output: professional, and any unrecognised value, goes to
    // the dialog runner; simplified opens a message box caught by ModalResponder; none shows
    // nothing and does not beep.
    void notificationModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("messageBoxes");
        QTest::addColumn<int>("beeps");
        QTest::newRow("professional") << "professional" << 1 << 0 << 1;
        QTest::newRow("unknown counts as professional") << "fancy" << 1 << 0 << 1;
        QTest::newRow("simplified") << "simplified" << 0 << 1 << 1;
        QTest::newRow("none") << "none" << 0 << 0 << 0;
    }
    void notificationModes()
    {
        QFETCH(QString, mode);
        QFETCH(int, dialogs);
        QFETCH(int, messageBoxes);
        QFETCH(int, beeps);
        Fixture f;
        f.state.setRelaxNotificationMode(mode);
        f.state.setRelaxKeepScreenOnEnabled(true);
        ModalResponder responder;
        // A message-box acknowledgement is queued only for the simplified row, so that row's box
        // is answered and the test goes on.
        if (messageBoxes > 0) {
            responder.acknowledgeMessage();
        }
        f.reminders.showRelaxReminder();
        QVERIFY(responder.idle());
        QCOMPARE(f.shown.size(), dialogs);
        QCOMPARE(responder.messageTexts.size(), messageBoxes);
        if (messageBoxes > 0) {
            QCOMPARE(responder.messageTitles.first(), QStringLiteral("Relax Eyes"));
            QVERIFY(responder.messageTexts.first().startsWith(QStringLiteral("Pause and relax for 1 minutes.")));
        }
        QCOMPARE(f.beeps, beeps);
        // Keep-awake is requested once for each break that shows anything, message box included;
        // mode none skips it. It must be released again once the break ends.
        QCOMPARE(f.platform.keepAwake->inhibitCalls, mode == QLatin1String("none") ? 0 : 1);
        QVERIFY(!f.platform.keepAwake->active);
        QVERIFY(!f.reminders.reminderActive());
    }

    void keepAwakeHoldsOnlyDuringTheBreak_data()
    {
        QTest::addColumn<bool>("keepScreenOn");
        QTest::newRow("keep screen on") << true;
        QTest::newRow("off") << false;
    }
    // The keep-awake flag is set only while the window is open, and only with the option on; a
    // flag left set beforehand is cleared when the break ends in both rows.
    void keepAwakeHoldsOnlyDuringTheBreak()
    {
        QFETCH(bool, keepScreenOn);
        Fixture f;
        f.state.setRelaxKeepScreenOnEnabled(keepScreenOn);
        f.platform.keepAwake->active = true; // left over from elsewhere: a break without the option clears it
        bool awakeDuringBreak = false;
        f.whileOpen = [&] { awakeDuringBreak = f.platform.keepAwake->active; };
        f.reminders.showRelaxReminder();
        QCOMPARE(awakeDuringBreak, keepScreenOn);
        QVERIFY(!f.platform.keepAwake->active);
    }

    // After a shown break the relax timer restarts with the full interval: 30 minutes, or the
    // pomodoro work length of 45 minutes when no work minutes are set. Simplified without
    // pomodoro, preview and none leave the 5-minute countdown running. 50,000,000 minutes are
    // capped at 35791 minutes, the most whole minutes whose milliseconds fit in an int: 35791 ×
    // 60000 = 2,147,460,000, while 35792 × 60000 = 2,147,520,000 is over INT_MAX.
    void breakRestartsTheCycle_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("pomodoro");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<int>("relaxMinutes");
        QTest::addColumn<int>("interval"); // of the relax timer after the break
        QTest::newRow("interval") << "professional" << false << false << 30 << 30 * kMinute;
        QTest::newRow("pomodoro") << "professional" << true << false << 30 << 45 * kMinute;
        QTest::newRow("simplified keeps the plain cycle") << "simplified" << false << false << 30 << 5 * kMinute;
        QTest::newRow("simplified pomodoro") << "simplified" << true << false << 30 << 45 * kMinute;
        QTest::newRow("preview never restarts") << "professional" << false << true << 30 << 5 * kMinute;
        QTest::newRow("none does not restart") << "none" << false << false << 30 << 5 * kMinute;
        QTest::newRow("huge interval restarts capped")
            << "professional" << false << false << 50000000 << 35791 * kMinute;
    }
    void breakRestartsTheCycle()
    {
        QFETCH(QString, mode);
        QFETCH(bool, pomodoro);
        QFETCH(bool, preview);
        QFETCH(int, relaxMinutes);
        QFETCH(int, interval);
        Fixture f;
        f.state.setRelaxNotificationMode(mode);
        f.state.setPomodoroEnabled(pomodoro);
        f.state.setRelaxIntervalMinutes(relaxMinutes);
        f.relaxTimer.start(5 * kMinute); // some cycle in progress
        f.reminders.setTrayIcon(nullptr);
        ModalResponder responder;
        // Answers the message box for the simplified rows; the other rows show no box.
        responder.acknowledgeMessage();
        if (preview) {
            f.reminders.previewRelaxReminder();
        } else {
            f.reminders.showRelaxReminder();
        }
        QVERIFY(f.relaxTimer.isActive());
        QCOMPARE(f.relaxTimer.interval(), interval);
    }

    // A preview shows the relax break without enforcing it, and relaxPreviewActive is true only
    // while its window is open.
    void previewIsNeverEnforced()
    {
        Fixture f;
        bool previewFlag = false;
        f.whileOpen = [&] { previewFlag = f.reminders.relaxPreviewActive(); };
        f.reminders.previewRelaxReminder();
        QCOMPARE(f.shown.size(), 1);
        QVERIFY(!f.shown.first().enforced);
        QVERIFY(previewFlag);
        QVERIFY(!f.reminders.relaxPreviewActive());
    }

    // A relax break can be shown with no cycle running and leaves the timer stopped, unlike
    // breakRestartsTheCycle, where a running timer is restarted. With the relax reminder switched
    // off, show calls produce nothing.
    void remoteStartShowsTheBreakWithoutARunningTimer()
    {
        Fixture f;
        QVERIFY(!f.relaxTimer.isActive());
        f.reminders.showRelaxReminder();
        QCOMPARE(f.shown.size(), 1);
        QVERIFY(f.shown.first().enforced);
        QVERIFY(!f.relaxTimer.isActive()); // nothing starts the cycle behind the user's back

        f.state.setRelaxEyesReminderEnabled(false);
        f.reminders.showRelaxReminder();
        QCOMPARE(f.shown.size(), 1);
    }

    // Zero and negative minutes are raised to one minute, pomodoro uses the work minutes instead
    // of the relax interval, and 40,000,000 minutes hit the same 35791-minute int cap as the cycle
    // restart.
    void relaxIntervalHasAFloor_data()
    {
        QTest::addColumn<bool>("pomodoro");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero minutes") << false << 0 << kMinute;
        QTest::newRow("negative") << false << -4 << kMinute;
        QTest::newRow("thirty") << false << 30 << 30 * kMinute;
        QTest::newRow("pomodoro work") << true << 50 << 50 * kMinute;
        QTest::newRow("huge interval") << false << 40000000 << 35791 * kMinute;
    }
    void relaxIntervalHasAFloor()
    {
        QFETCH(bool, pomodoro);
        QFETCH(int, minutes);
        QFETCH(int, expected);
        Fixture f;
        f.state.setPomodoroEnabled(pomodoro);
        if (pomodoro) {
            f.state.setPomodoroWorkMinutes(minutes);
        } else {
            f.state.setRelaxIntervalMinutes(minutes);
        }
        QCOMPARE(RelaxInterval::milliseconds(f.state), expected);
    }

    // The threshold is inclusive: 4 idle minutes leave the timer running and exactly 5 pause it.
    // Pausing stops the timer and stores what was left of it.
    void idlePauseFreezesAndResumesTheRemainder()
    {
        Fixture f;
        f.state.setRelaxPauseOnIdleMinutes(5);
        f.relaxTimer.start(12 * kMinute); // twelve minutes left of a thirty-minute cycle

        f.platform.idle->idle = 4 * kMinute;
        f.reminders.updateRelaxIdlePauseState();
        QVERIFY(!f.reminders.relaxIdlePaused());
        QVERIFY(f.relaxTimer.isActive());

        f.platform.idle->idle = 5 * kMinute;
        f.reminders.updateRelaxIdlePauseState();
        QVERIFY(f.reminders.relaxIdlePaused());
        QVERIFY(!f.relaxTimer.isActive());
        const qint64 remaining = f.reminders.relaxRemainingMs();
        // A coarse timer may run a little over its interval, never under by much.
        QVERIFY2(remaining > 11 * kMinute && remaining < 13 * kMinute, QByteArray::number(remaining));

        // Further checks while the pause lasts keep the stored remainder as it was instead of
        // measuring again.
        f.platform.idle->idle = 40 * kMinute; // still away
        f.reminders.updateRelaxIdlePauseState();
        QCOMPARE(f.reminders.relaxRemainingMs(), remaining);

        // Returning below the threshold restarts the timer with exactly the stored remainder and
        // clears it. Because a remainder existed, no rearm request is sent.
        f.platform.idle->idle = 2000; // back at the keyboard
        f.reminders.updateRelaxIdlePauseState();
        QVERIFY(!f.reminders.relaxIdlePaused());
        QVERIFY(f.relaxTimer.isActive());
        QCOMPARE(f.relaxTimer.interval(), int(remaining));
        QCOMPARE(f.reminders.relaxRemainingMs(), 0);
        QCOMPARE(f.applies, 0);
    }

    // Watching a film counts as screen time, but the relax timer's idle pause still follows input alone.
    void idlePauseFollowsInputWhileWatching()
    {
        Fixture f;
        f.state.setRelaxPauseOnIdleMinutes(5);
        f.platform.activity->current = {true, true, false}; // a player plays, a call keeps the screen awake
        f.relaxTimer.start(12 * kMinute);
        f.platform.idle->idle = 6 * kMinute;
        f.reminders.updateRelaxIdlePauseState();
        QVERIFY(f.reminders.relaxIdlePaused());
        QVERIFY(!f.relaxTimer.isActive());
    }

    // The one-minute threshold is met by exactly kMinute of idle time, so a 20 ms cycle is paused
    // and then resumed with its short remainder. When that remainder fires, the interval returns
    // to the full 30 minutes even in mode none, which shows nothing.
    void resumedRemainderIsFollowedByFullCycles()
    {
        Fixture f;
        f.state.setRelaxPauseOnIdleMinutes(1);
        f.state.setRelaxNotificationMode(QStringLiteral("none")); // the firing itself shows nothing
        f.relaxTimer.start(20);
        f.platform.idle->idle = kMinute;
        f.reminders.updateRelaxIdlePauseState();
        f.platform.idle->idle = 0;
        f.reminders.updateRelaxIdlePauseState();
        QVERIFY(f.relaxTimer.interval() <= 20);
        // QTRY_COMPARE spins the event loop until the short remainder has fired and the timer
        // holds its next interval.
        QTRY_COMPARE(f.relaxTimer.interval(), 30 * kMinute);
        QVERIFY(f.relaxTimer.isActive());
    }

    // Leaving the pause while protection is off, an automatic full-screen pause holds, or the
    // relax reminder is off ends the pause without resuming. The remainder is dropped, the timer
    // stays stopped and no rearm request is sent.
    void resumeRespectsProtectionAndPauses_data()
    {
        QTest::addColumn<bool>("protection");
        QTest::addColumn<bool>("autoPaused");
        QTest::addColumn<bool>("relaxEnabled");
        QTest::newRow("protection off") << false << false << true;
        QTest::newRow("full-screen pause") << true << true << true;
        QTest::newRow("reminder off") << true << false << false;
    }
    void resumeRespectsProtectionAndPauses()
    {
        QFETCH(bool, protection);
        QFETCH(bool, autoPaused);
        QFETCH(bool, relaxEnabled);
        Fixture f;
        f.state.setRelaxPauseOnIdleMinutes(5);
        f.relaxTimer.start(12 * kMinute);
        f.platform.idle->idle = 6 * kMinute;
        f.reminders.updateRelaxIdlePauseState();
        f.state.setProtectionEnabled(protection);
        f.autoPause.setPaused(autoPaused);
        f.state.setRelaxEyesReminderEnabled(relaxEnabled);
        f.platform.idle->idle = 0;
        f.reminders.updateRelaxIdlePauseState();
        QVERIFY(!f.reminders.relaxIdlePaused());
        QVERIFY(!f.relaxTimer.isActive());
        QCOMPARE(f.reminders.relaxRemainingMs(), 0);
        QCOMPARE(f.applies, 0);
    }

    // When the pause began with no timer running there is no remainder to restore, so leaving the
    // pause asks for the timers to be armed again, exactly once.
    void resumeWithoutRemainderRearmsTheTimers()
    {
        Fixture f;
        f.state.setRelaxPauseOnIdleMinutes(5);
        f.platform.idle->idle = 6 * kMinute; // the timer was not running when the pause began
        f.reminders.updateRelaxIdlePauseState();
        QVERIFY(f.reminders.relaxIdlePaused());
        f.platform.idle->idle = 0;
        f.reminders.updateRelaxIdlePauseState();
        QCOMPARE(f.applies, 1);
    }

    // Setting the threshold to 0 ends the pause at the next check, drops the remainder and sends
    // one rearm request.
    void switchingIdlePauseOffRearmsImmediately()
    {
        Fixture f;
        f.state.setRelaxPauseOnIdleMinutes(5);
        f.relaxTimer.start(12 * kMinute);
        f.platform.idle->idle = 6 * kMinute;
        f.reminders.updateRelaxIdlePauseState();
        f.state.setRelaxPauseOnIdleMinutes(0);
        f.reminders.updateRelaxIdlePauseState();
        QVERIFY(!f.reminders.relaxIdlePaused());
        QCOMPARE(f.reminders.relaxRemainingMs(), 0);
        QCOMPARE(f.applies, 1);
        f.reminders.updateRelaxIdlePauseState();
        QCOMPARE(f.applies, 1); // only when leaving the pause
    }

    // A failed idle query, given as an empty optional, is treated as user activity: no pause, and
    // the timer keeps running.
    void failedIdleQueryCountsAsActive()
    {
        Fixture f;
        f.state.setRelaxPauseOnIdleMinutes(1);
        f.relaxTimer.start(12 * kMinute);
        f.platform.idle->idle = std::nullopt;
        f.reminders.updateRelaxIdlePauseState();
        QVERIFY(!f.reminders.relaxIdlePaused());
        QVERIFY(f.relaxTimer.isActive());
    }

    // The reminder fires once inside its minute: not at 9:29:50, once at 9:30:10, and not again at
    // 9:30:40 or 9:31:10. The next day at 9:30:05 it fires again, and lastExerciseReminderDate
    // moves to that day.
    void exerciseReminderFiresOnceInItsMinute()
    {
        Fixture f;
        f.state.setExerciseReminderTime(QTime(9, 30));
        const QDate day(2026, 3, 2);
        auto checkAt = [&](const QDate &date, const QTime &time) {
            f.clock.setNow(QDateTime(date, time, Qt::LocalTime));
            f.reminders.checkExerciseReminder();
            return f.shown.size();
        };
        QCOMPARE(checkAt(day, QTime(9, 29, 50)), 0);
        QCOMPARE(checkAt(day, QTime(9, 30, 10)), 1);
        QCOMPARE(checkAt(day, QTime(9, 30, 40)), 1);
        QCOMPARE(checkAt(day, QTime(9, 31, 10)), 1);
        QCOMPARE(checkAt(day.addDays(1), QTime(9, 30, 5)), 2);
        QCOMPARE(f.reminders.lastExerciseReminderDate(), day.addDays(1));

        const ReminderRequest r = f.shown.first();
        QCOMPARE(r.title, QStringLiteral("Exercise Reminder"));
        QCOMPARE(r.message, QStringLiteral("It is time for an eye exercise session. Open the Exercises page and run "
                                           "one of the guided timers."));
        // No countdown, no full screen and no enforcement: the exercise reminder is a plain
        // notice.
        QCOMPARE(r.countdownSeconds, 0);
        QVERIFY(!r.fullScreen && r.fadeIn && !r.enforced && !r.lockAtEnd && !r.passwordRequired);
        QCOMPARE(r.snoozeLimit, 0);

        // A restart of the program in the same minute fires it again: the day is not stored.
        Fixture restarted;
        restarted.state.setExerciseReminderTime(QTime(9, 30));
        restarted.clock.setNow(QDateTime(day, QTime(9, 30, 50), Qt::LocalTime));
        restarted.reminders.checkExerciseReminder();
        QCOMPARE(restarted.shown.size(), 1);
    }

    // An exercise check made while another reminder is open shows nothing but still marks today as
    // done, so a later check in the same minute stays silent. With the reminder switched off, the
    // next day's minute shows nothing either.
    void exerciseReminderIsSkippedBehindAnotherReminder()
    {
        Fixture f;
        f.state.setExerciseReminderTime(QTime(9, 0));
        f.whileOpen = [&] { f.reminders.checkExerciseReminder(); };
        f.reminders.showRelaxReminder(); // the clock stands at 09:00
        QCOMPARE(f.shown.size(), 1);
        QCOMPARE(f.reminders.lastExerciseReminderDate(), QDate(2026, 3, 2));
        f.whileOpen = nullptr;
        f.reminders.checkExerciseReminder();
        QCOMPARE(f.shown.size(), 1); // skipped for today

        f.state.setExerciseReminderEnabled(false);
        f.clock.setNow(QDateTime(QDate(2026, 3, 3), QTime(9, 0), Qt::LocalTime));
        f.reminders.checkExerciseReminder();
        QCOMPARE(f.shown.size(), 1);
    }

    // Re-arming while idle-paused leaves the timer stopped, and after the resume it keeps the
    // remainder instead of replacing it with a full cycle.
    void armingKeepsIdlePauseAndResumedRest()
    {
        SchedulerFixture f;
        QTimer *relax = f.relax;
        QVERIFY(relax->isActive());
        QCOMPARE(relax->interval(), 30 * kMinute);

        f.idleFor(6 * kMinute);
        QVERIFY(!relax->isActive());
        f.scheduler.applyTimers(); // any settings change while the user is away
        QVERIFY(!relax->isActive());

        f.idleFor(0);
        QVERIFY(relax->isActive());
        const int rest = relax->interval();
        QVERIFY(rest < 31 * kMinute);
        f.scheduler.applyTimers();
        QCOMPARE(relax->interval(), rest); // the rest of the cycle survives re-arming

        // A relax break shown after the interval changed restarts the timer with the new 60-minute
        // cycle.
        f.state.setRelaxIntervalMinutes(60); // a real change of the cycle still takes effect
        f.scheduler.handlers()->showRelaxReminder();
        QCOMPARE(relax->interval(), 60 * kMinute);
    }

    // The rest of an idle-paused cycle lasts only as long as that cycle: stopping the timer (protection or the
    // reminder off) or changing the interval ends it, and the next arming uses the interval the settings ask for.
    void resumedRestEndsWithItsCycle_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("protection off and on") << "protection";
        QTest::newRow("reminder off and on") << "reminder";
        QTest::newRow("interval changed") << "interval";
    }
    // The short wait makes the resumed remainder strictly shorter than 30 minutes, so the
    // assertions can tell it apart from a fresh cycle.
    void resumedRestEndsWithItsCycle()
    {
        QFETCH(QString, change);
        SchedulerFixture f;
        QTimer *relax = f.relax;
        QTest::qWait(20); // some of the cycle has passed
        f.idleFor(6 * kMinute);
        f.idleFor(0);
        QVERIFY(relax->isActive());
        QVERIFY(relax->interval() < 30 * kMinute); // the rest of the cycle

        // The interval row skips these toggles; in every row, the interval change plus applyTimers
        // below must replace the remainder.
        if (change == QLatin1String("protection")) {
            f.state.setProtectionEnabled(false);
            f.scheduler.applyTimers();
            f.state.setProtectionEnabled(true);
            f.scheduler.applyTimers();
        } else if (change == QLatin1String("reminder")) {
            f.state.setRelaxEyesReminderEnabled(false);
            f.scheduler.applyTimers();
            f.state.setRelaxEyesReminderEnabled(true);
            f.scheduler.applyTimers();
        }
        QVERIFY(relax->isActive());
        f.state.setRelaxIntervalMinutes(60);
        f.scheduler.applyTimers();
        QCOMPARE(relax->interval(), 60 * kMinute);
        // Close to a full 60 minutes left shows the timer was freshly started, not resumed from
        // the old remainder.
        QVERIFY(relax->remainingTime() > 59 * kMinute);
    }

    // Switching the idle pause off while it holds the relax timer re-arms the timer with the change itself, not
    // at the next usage tick.
    void idlePauseOffRearmsWithTheChange()
    {
        TempStore store;
        ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::LocalTime));
        FakePlatform platform;
        MainWindow window(platform.services(), &clock);
        AppState &state = window.state();
        state.setProtectionEnabled(true);
        state.setRelaxPauseOnIdleMinutes(5);
        QTimer *relax = window.runtime().reminders()->relaxTimer();
        QVERIFY(relax->isActive());
        platform.idle->idle = 6 * kMinute;
        window.runtime().reminders()->handlers()->updateRelaxIdlePauseState();
        QVERIFY(!relax->isActive());

        state.setRelaxPauseOnIdleMinutes(0);
        QVERIFY(relax->isActive());
        QCOMPARE(relax->interval(), 30 * kMinute);
        QVERIFY(!window.runtime().reminders()->handlers()->relaxIdlePaused());
    }

    // All four reminder kinds, reached through the window's runtime, go to the same injected
    // runner, one request per call and in call order. The relax break is enforced and the preview
    // is not.
    void mainWindowDelegatesToTheHandlers()
    {
        TempStore store;
        ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::LocalTime)); // off the exercise minute
        FakePlatform platform;
        MainWindow window(platform.services(), &clock);
        QList<ReminderRequest> shown;
        BreakReminders *handlers = window.runtime().reminders()->handlers();
        handlers->setDialogRunner([&shown](const ReminderRequest &request) { shown.append(request); });
        handlers->setBeep([] {});
        window.state().setBreakReminderEnabled(true);
        window.runtime().reminders()->handlers()->showBreakReminder();
        window.runtime().reminders()->handlers()->showRelaxReminder();
        window.runtime().reminders()->handlers()->previewRelaxReminder();
        window.runtime().reminders()->handlers()->showExerciseReminder();
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown.at(0).title, QStringLiteral("20-20-20 Break"));
        QCOMPARE(shown.at(1).title, QStringLiteral("Relax Eyes"));
        QVERIFY(shown.at(1).enforced);
        QVERIFY(!shown.at(2).enforced);
        QCOMPARE(shown.at(3).title, QStringLiteral("Exercise Reminder"));
    }

    // With random pick off, the fixed path is used even when a folder is set. With it on, only
    // regular files with image extensions count, matched regardless of letter case: a.png, b.JPG
    // and c.gif make three choices, while notes.txt and the folder d.png are left out.
    void picksAWallpaperFromTheFolder()
    {
        Fixture f;
        QTemporaryDir dir;
        for (const char *name : {"a.png", "b.JPG", "c.gif", "notes.txt"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir.path()).mkdir("d.png")); // a folder, not a picture
        f.state.setRelaxWallpaperPath(QStringLiteral("/fixed/wall.png"));
        f.state.setRelaxWallpaperFolder(dir.path());
        QCOMPARE(f.reminders.pickWallpaper(), QStringLiteral("/fixed/wall.png")); // random pick is off

        f.state.setRelaxRandomWallpaperEnabled(true);
        QSet<QString> picked;
        int choices = 0;
        for (int i = 0; i < 3; ++i) {
            // The injected index function receives the number of choices; returning i % count
            // picks each file once over the three rounds, and the results are absolute paths.
            f.reminders.setRandomIndex([&choices, i](int count) {
                choices = count;
                return i % count;
            });
            picked.insert(f.reminders.pickWallpaper());
        }
        QCOMPARE(choices, 3); // the patterns ignore letter case, as users expect from extensions
        QCOMPARE(picked.size(), 3);
        QVERIFY(picked.contains(QFileInfo(dir.filePath("b.JPG")).absoluteFilePath()));
        QVERIFY(picked.contains(QFileInfo(dir.filePath("a.png")).absoluteFilePath()));
        QVERIFY(picked.contains(QFileInfo(dir.filePath("c.gif")).absoluteFilePath()));
        // showRelaxReminder takes its wallpaper from the same pick, so index 0 yields one of the
        // three files.
        f.reminders.setRandomIndex([](int) { return 0; });
        f.reminders.showRelaxReminder();
        QVERIFY(picked.contains(f.shown.value(0).wallpaperPath));

        // A folder that does not exist falls back to the fixed wallpaper path.
        f.state.setRelaxWallpaperFolder(dir.filePath("missing"));
        QCOMPARE(f.reminders.pickWallpaper(), QStringLiteral("/fixed/wall.png"));
    }
};

QTEST_MAIN(BreakRemindersTest)
#include "tst_breakreminders.moc"
