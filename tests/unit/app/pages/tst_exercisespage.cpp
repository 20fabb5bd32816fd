/*
 * Checks the Exercises page built over AppState. It covers the header texts, a reminder card
 * followed by one GlassCard per catalogue exercise, the exerciseRequested signal of each Start
 * button, and the two-way binding of the reminder check box and time edit. Titles, steps and
 * durations are read from AppState::exercises(), so card count and order follow that list. Only
 * the duration-and-description lines are pinned as literal strings.
 */
#include "TempStore.h"
#include "app/pages/ExercisesPage.h"
#include "state/AppState.h"
#include "ui/widgets/GlassCard.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QtTest>

namespace {

// The cards of the page below its header, top to bottom.
QList<GlassCard *> cards(const ExercisesPage &page)
{
    // The tests rely on this order matching the cards top to bottom, with the reminder card at
    // index 0.
    return page.findChildren<GlassCard *>(QString(), Qt::FindChildrenRecursively);
}

// This gathers every label with the given object name in the widget's subtree, which is how a
// card's title and muted lines are read.
QStringList labelTexts(const QWidget *card, const QString &objectName)
{
    QStringList texts;
    for (QLabel *label : card->findChildren<QLabel *>(objectName)) {
        texts.append(label->text());
    }
    return texts;
}

} // namespace

class TestExercisesPage : public QObject {
    Q_OBJECT

private slots:
    void header()
    {
        TempStore store;
        AppState state;
        ExercisesPage page(state);
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("PageTitle"))->text(), QStringLiteral("Exercises"));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("PageSubtitle"))->text(),
                 QStringLiteral("Timers and exercise guidance ported from the Android Eye Exercises screen."));
    }

    // The reminder card first, then one card per exercise in catalogue order, strong only for "20-20-20 Rule":
    // title, "<duration> • <description>", "Start Exercise", a line and the steps.
    void exerciseCards()
    {
        TempStore store;
        AppState state;
        ExercisesPage page(state);
        const QList<GlassCard *> all = cards(page);
        const QList<ExerciseInfo> exercises = AppState::exercises();
        // The one extra card is the reminder card, which has to come before the exercises.
        QCOMPARE(all.size(), exercises.size() + 1);
        QCOMPARE(labelTexts(all.first(), QStringLiteral("SectionTitle")),
                 QStringList{QStringLiteral("Exercise reminders")});
        QVERIFY(!all.first()->strong());

        // lines[i] is indexed by exercise position, so this list must have an entry for each
        // exercise in the catalogue.
        const QStringList lines = {
            QStringLiteral("20s • Every 20 minutes, look 20 feet away for 20 seconds."),
            QStringLiteral("30s • Reset your focus by tracking a distant point for half a minute."),
            QStringLiteral("2m • Warm your eyes with darkness and reduce visual fatigue."),
            QStringLiteral("3m • Alternate between near and far focus to loosen eye muscles."),
            QStringLiteral("1m • Rehydrate your eyes and reduce dryness from long sessions."),
        };
        for (int i = 0; i < exercises.size(); ++i) {
            GlassCard *card = all.at(i + 1);
            QCOMPARE(card->strong(), i == 0);
            QCOMPARE(labelTexts(card, QStringLiteral("SectionTitle")), QStringList{exercises[i].title});
            // A card's muted labels are its summary line followed by each step prefixed with "• ",
            // in step order.
            QStringList muted = {lines[i]};
            for (const QString &step : exercises[i].steps) {
                muted.append(QStringLiteral("• %1").arg(step));
            }
            QCOMPARE(labelTexts(card, QStringLiteral("MutedText")), muted);
            QVERIFY(card->findChild<QLabel *>(QStringLiteral("MutedText"))->wordWrap());
            QVERIFY(card->findChild<QFrame *>(QStringLiteral("line")));
            // Start button i belongs to exercise i, which sits in card i + 1 because the reminder
            // card comes first.
            QPushButton *start = page.startButtons().at(i);
            QVERIFY(card->isAncestorOf(start));
            QCOMPARE(start->text(), QStringLiteral("Start Exercise"));
            QCOMPARE(start->objectName(), QStringLiteral("PrimaryAction"));
        }
    }

    // Each "Start Exercise" asks for its own exercise.
    void startButtons()
    {
        TempStore store;
        AppState state;
        ExercisesPage page(state);
        QSignalSpy requested(&page, &ExercisesPage::exerciseRequested);
        const QList<ExerciseInfo> exercises = AppState::exercises();
        // Clicking from the last button back means a button wired to the wrong exercise fails on
        // the very next comparison. Each check reads the signal its own click emitted.
        for (int i = exercises.size() - 1; i >= 0; --i) {
            QTest::mouseClick(page.startButtons().at(i), Qt::LeftButton);
            const auto exercise = requested.last().at(0).value<ExerciseInfo>();
            QCOMPARE(exercise.title, exercises[i].title);
            QCOMPARE(exercise.durationSeconds, exercises[i].durationSeconds);
            QCOMPARE(exercise.steps, exercises[i].steps);
        }
        // One signal per click; a button that emits twice would show up here.
        QCOMPARE(requested.count(), exercises.size());
    }

    // The reminder controls write the settings and follow them.
    void reminderControls()
    {
        TempStore store;
        AppState state;
        ExercisesPage page(state);
        // Without this connection the page would not see state changes, and the time check at the
        // end would fail.
        connect(&state, &AppState::stateChanged, &page, &ExercisesPage::refreshFromState);
        QCOMPARE(page.reminderTime()->displayFormat(), QStringLiteral("hh:mm ap"));
        // Flipping whatever the initial value is makes sure the write is a real change.
        page.reminderCheck()->setChecked(!state.exerciseReminderEnabled());
        QCOMPARE(state.exerciseReminderEnabled(), page.reminderCheck()->isChecked());
        page.reminderTime()->setTime(QTime(7, 45));
        QCOMPARE(state.exerciseReminderTime(), QTime(7, 45));
        // This is the state-to-page direction, carried by the connection made above.
        state.setExerciseReminderTime(QTime(18, 5));
        QCOMPARE(page.reminderTime()->time(), QTime(18, 5));
    }
};

QTEST_MAIN(TestExercisesPage)
#include "tst_exercisespage.moc"
