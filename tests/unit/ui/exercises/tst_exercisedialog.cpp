/*
 * Tests the exercise catalogue from AppState, ExerciseInfo::durationText, and the ExerciseDialog
 * countdown. Each dialog test creates a TempStore before AppState, builds a dialog for one
 * catalogue exercise, and mostly calls tick() directly instead of waiting for the timer, so a
 * countdown of any length runs instantly. Completions are counted in AppState through
 * exercisesCompletedToday, which the tests read after each step. ManualClock moves the day forward
 * so the daily count can be checked across midnight.
 */
#include "TempStore.h"
#include "state/AppState.h"
#include "state/Clock.h"
#include "ui/exercises/ExerciseDialog.h"
#include "ui/widgets/GlassCard.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Linear search of the catalogue by title. An unknown title gives a default-built ExerciseInfo, so
// the tests only pass titles that exist.
ExerciseInfo exerciseTitled(const QString &title)
{
    for (const ExerciseInfo &exercise : AppState::exercises()) {
        if (exercise.title == title) {
            return exercise;
        }
    }
    return {};
}

// Ticks the countdown n times and returns the countdown texts shown after each tick.
QStringList tick(ExerciseDialog &dialog, int n)
{
    // Calls tick() directly rather than through the timer. Reading the label after each call
    // records the sequence shown.
    QStringList shown;
    for (int i = 0; i < n; ++i) {
        dialog.tick();
        shown.append(dialog.countdownLabel()->text());
    }
    return shown;
}

} // namespace

class TestExerciseDialog : public QObject {
    Q_OBJECT

private slots:
    // Five exercises in a fixed order, built the same on every call.
    void catalogue()
    {
        const QList<ExerciseInfo> exercises = AppState::exercises();
        const QStringList titles = {QStringLiteral("20-20-20 Rule"), QStringLiteral("Look Far"),
                                    QStringLiteral("Palming"), QStringLiteral("Focus Shift"),
                                    QStringLiteral("Blinking")};
        // Durations in the same order as the titles above: the 20-20-20 Rule is 20 s and Focus
        // Shift 180 s.
        const QList<int> seconds = {20, 30, 120, 180, 60};
        QCOMPARE(exercises.size(), titles.size());
        for (int i = 0; i < exercises.size(); ++i) {
            QCOMPARE(exercises[i].title, titles[i]);
            QCOMPARE(exercises[i].durationSeconds, seconds[i]);
            QCOMPARE(exercises[i].steps.size(), 4);
            QVERIFY(!exercises[i].description.isEmpty());
        }
        QCOMPARE(exercises.first().steps.first(), QStringLiteral("Look away from the monitor."));
        QCOMPARE(exercises.last().steps.last(), QStringLiteral("Repeat until the timer ends."));
        // A second call gives the same content, so the catalogue is rebuilt identically each time.
        QCOMPARE(AppState::exercises().at(2).description, exercises.at(2).description);
    }

    void durationText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // Below 60 s the text is in seconds. From 60 s it is whole minutes, rounded down: 90 s
        // gives "1m".
        QTest::newRow("45 s") << 45 << QStringLiteral("45s");
        QTest::newRow("59 s") << 59 << QStringLiteral("59s");
        QTest::newRow("60 s") << 60 << QStringLiteral("1m");
        QTest::newRow("90 s, whole minutes") << 90 << QStringLiteral("1m");
        QTest::newRow("120 s") << 120 << QStringLiteral("2m");
        QTest::newRow("180 s") << 180 << QStringLiteral("3m");
    }

    void durationText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(ExerciseInfo::durationText(seconds), text);
    }

    // Before Start: the steps and the hint, no countdown, only Start and Close.
    void readyState()
    {
        TempStore store;
        AppState state;
        const ExerciseInfo palming = exerciseTitled(QStringLiteral("Palming"));
        // Palming lasts 120 s, hence the "120s" below.
        ExerciseDialog dialog(palming, &state);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Palming"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.size(), QSize(520, 420));
        // The label already holds the full duration before Start, though it stays hidden until
        // then.
        QCOMPARE(dialog.countdownLabel()->text(), QStringLiteral("120s"));
        QCOMPARE(dialog.countdownLabel()->objectName(), QStringLiteral("MetricValue"));
        QVERIFY(dialog.countdownLabel()->isHidden());
        QVERIFY(dialog.pauseButton()->isHidden());
        QVERIFY(dialog.restartButton()->isHidden());
        QVERIFY(!dialog.startButton()->isHidden());
        QVERIFY(!dialog.hintLabel()->isHidden());
        QCOMPARE(dialog.hintLabel()->text(),
                 QStringLiteral("Read the steps above, then press Start when you are ready."));
        QCOMPARE(dialog.startButton()->objectName(), QStringLiteral("PrimaryAction"));
        QCOMPARE(dialog.closeButton()->objectName(), QStringLiteral("SecondaryAction"));

        // The card holds a "Steps" heading and then one "• step" label per step, in order; the
        // hint is not inside the card.
        auto *card = dialog.findChild<GlassCard *>();
        QVERIFY(card);
        QStringList cardTexts;
        for (QLabel *label : card->findChildren<QLabel *>()) {
            cardTexts.append(label->text());
        }
        QStringList expected = {QStringLiteral("Steps")};
        for (const QString &step : palming.steps) {
            expected.append(QStringLiteral("• %1").arg(step));
        }
        QCOMPARE(cardTexts, expected);
        QVERIFY(!dialog.timer()->isActive());
    }

    // A countdown of N seconds shows N-1 ... 1 and then "Completed" on the N-th tick, and counts once.
    void countdownCompletes_data()
    {
        QTest::addColumn<QString>("title");
        // One row per catalogue exercise, named by its title, so every duration is run to
        // completion.
        for (const ExerciseInfo &exercise : AppState::exercises()) {
            QTest::newRow(qPrintable(exercise.title)) << exercise.title;
        }
    }

    void countdownCompletes()
    {
        QFETCH(QString, title);
        TempStore store;
        AppState state;
        const ExerciseInfo exercise = exerciseTitled(title);
        const int n = exercise.durationSeconds;
        ExerciseDialog dialog(exercise, &state);
        QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
        QVERIFY(dialog.startButton()->isHidden());
        QVERIFY(dialog.hintLabel()->isHidden());
        QVERIFY(!dialog.countdownLabel()->isHidden());
        QVERIFY(!dialog.pauseButton()->isHidden());
        QVERIFY(!dialog.restartButton()->isHidden());
        QCOMPARE(dialog.countdownLabel()->text(), QStringLiteral("%1s").arg(n));
        QVERIFY(dialog.timer()->isActive());
        // One tick per second.
        QCOMPARE(dialog.timer()->interval(), 1000);

        // n-1 ticks count from n-1 down to 1 s. For 20 s that is "19s" … "1s", and nothing is
        // counted yet.
        const QStringList shown = tick(dialog, n - 1);
        QCOMPARE(shown.first(), QStringLiteral("%1s").arg(n - 1));
        QCOMPARE(shown.last(), QStringLiteral("1s"));
        QCOMPARE(state.exercisesCompletedToday(), 0);
        QVERIFY(dialog.pauseButton()->isEnabled());

        // Created just before the last tick, so it sees exactly the one stateChanged caused by the
        // completion.
        QSignalSpy changed(&state, &AppState::stateChanged);
        dialog.tick();
        QCOMPARE(dialog.countdownLabel()->text(), QStringLiteral("Completed"));
        QCOMPARE(state.exercisesCompletedToday(), 1);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!dialog.timer()->isActive());
        // After completion Pause is disabled and only Restart can run the countdown again.
        QVERIFY(!dialog.pauseButton()->isEnabled());
        QVERIFY(dialog.restartButton()->isEnabled());

        // A stray tick after completion changes nothing.
        dialog.tick();
        QCOMPARE(dialog.countdownLabel()->text(), QStringLiteral("Completed"));
        QCOMPARE(state.exercisesCompletedToday(), 1);
    }

    // Pausing at 5s stops the timer; resuming continues from 5s.
    void pauseAndResume()
    {
        TempStore store;
        AppState state;
        ExerciseDialog dialog(exerciseTitled(QStringLiteral("20-20-20 Rule")), &state);
        QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
        // 15 ticks from 20 s leave 5 s.
        tick(dialog, 15);
        QCOMPARE(dialog.countdownLabel()->text(), QStringLiteral("5s"));

        // The same button pauses and resumes, switching its text between "Pause" and "Resume".
        QTest::mouseClick(dialog.pauseButton(), Qt::LeftButton);
        QVERIFY(!dialog.isRunning());
        QVERIFY(!dialog.timer()->isActive());
        QCOMPARE(dialog.pauseButton()->text(), QStringLiteral("Resume"));
        QCOMPARE(dialog.countdownLabel()->text(), QStringLiteral("5s"));

        QTest::mouseClick(dialog.pauseButton(), Qt::LeftButton);
        QVERIFY(dialog.isRunning());
        QVERIFY(dialog.timer()->isActive());
        QCOMPARE(dialog.pauseButton()->text(), QStringLiteral("Pause"));
        // Five ticks after resuming: 4 s down to 1 s, then "Completed" on the fifth.
        QCOMPARE(tick(dialog, 5), QStringList({QStringLiteral("4s"), QStringLiteral("3s"), QStringLiteral("2s"),
                                               QStringLiteral("1s"), QStringLiteral("Completed")}));
        QCOMPARE(state.exercisesCompletedToday(), 1);
    }

    // The real timer drives the countdown.
    void timerTicks()
    {
        TempStore store;
        AppState state;
        ExerciseDialog dialog(exerciseTitled(QStringLiteral("20-20-20 Rule")), &state);
        QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
        // With a 1000 ms interval the first real tick shows "19s"; 3 s leaves room for a slow
        // event loop.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.countdownLabel()->text(), QStringLiteral("19s"), 3000);
    }

    // Restart returns to the full duration from any state, and a paused dialog runs again; a second completion
    // in the same dialog is not counted.
    void restartCountsOnce()
    {
        TempStore store;
        AppState state;
        ExerciseDialog dialog(exerciseTitled(QStringLiteral("20-20-20 Rule")), &state);
        QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
        // 7 ticks leave 13 s. Pausing and then restarting resets to 20 s and starts the timer
        // again, with the button back to "Pause".
        tick(dialog, 7);
        QTest::mouseClick(dialog.pauseButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.restartButton(), Qt::LeftButton);
        QCOMPARE(dialog.countdownLabel()->text(), QStringLiteral("20s"));
        QVERIFY(dialog.timer()->isActive());
        QCOMPARE(dialog.pauseButton()->text(), QStringLiteral("Pause"));

        // A full 20 ticks completes the exercise and counts 1.
        tick(dialog, 20);
        QCOMPARE(state.exercisesCompletedToday(), 1);
        QTest::mouseClick(dialog.restartButton(), Qt::LeftButton);
        QCOMPARE(dialog.countdownLabel()->text(), QStringLiteral("20s"));
        QVERIFY(dialog.pauseButton()->isEnabled());
        // The second completion in the same dialog reaches "Completed" but is not counted: the
        // total stays 1.
        QCOMPARE(tick(dialog, 20).last(), QStringLiteral("Completed"));
        QCOMPARE(state.exercisesCompletedToday(), 1);

        // Another dialog may count again.
        ExerciseDialog again(exerciseTitled(QStringLiteral("20-20-20 Rule")), &state);
        again.start();
        tick(again, 20);
        QCOMPARE(state.exercisesCompletedToday(), 2);
    }

    // Close accepts the dialog and counts nothing, before or during the countdown.
    void closeCountsNothing_data()
    {
        QTest::addColumn<int>("ticks");
        // -1 means Start is never pressed; 19 ticks leave one second on the countdown.
        QTest::newRow("before start") << -1;
        QTest::newRow("after 10 ticks") << 10;
        QTest::newRow("one second left") << 19;
    }

    void closeCountsNothing()
    {
        QFETCH(int, ticks);
        TempStore store;
        AppState state;
        ExerciseDialog dialog(exerciseTitled(QStringLiteral("20-20-20 Rule")), &state);
        if (ticks >= 0) {
            QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
            tick(dialog, ticks);
        }
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        // Close ends the dialog as Accepted, not Rejected.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(state.exercisesCompletedToday(), 0);
        // The stored setting stays 0 as well, not only the in-memory count.
        QCOMPARE(state.settings().value(QStringLiteral("exercisesCompletedToday"), 0).toInt(), 0);
    }

    // The first completion on a new calendar day counts 1, whatever yesterday's count was.
    void newDayStartsAtOne()
    {
        TempStore store;
        // The clock starts two minutes before midnight.
        ManualClock clock(QDateTime(QDate(2026, 3, 9), QTime(23, 58)));
        AppState state(nullptr, &clock);
        const ExerciseInfo blinking = exerciseTitled(QStringLiteral("Blinking"));
        // Three Blinking runs of 60 ticks each complete on the same day, making 3.
        for (int i = 0; i < 3; ++i) {
            ExerciseDialog dialog(blinking, &state);
            dialog.start();
            tick(dialog, 60);
        }
        QCOMPARE(state.exercisesCompletedToday(), 3);

        ExerciseDialog dialog(blinking, &state);
        dialog.start();
        tick(dialog, 59);
        // 59 ticks leave 1 s. Moving the clock 180 s past midnight makes the count read 0 for the
        // new day even before the last tick.
        clock.advanceSeconds(180); // past midnight while the countdown runs
        QCOMPARE(state.exercisesCompletedToday(), 0);
        dialog.tick();
        // The completion on the new day counts 1, and the day key moves to the next date.
        QCOMPARE(state.exercisesCompletedToday(), 1);
        QCOMPARE(state.exerciseDayKey(), QStringLiteral("2026-03-10"));

        // A fresh AppState on the same clock reads back the count of 1.
        AppState reloaded(nullptr, &clock);
        QCOMPARE(reloaded.exercisesCompletedToday(), 1);
    }
};

QTEST_MAIN(TestExerciseDialog)
#include "tst_exercisedialog.moc"
