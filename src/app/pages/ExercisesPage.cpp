/*
 * Builds the exercises page: a reminder card, then one card for each entry in
 * AppState::exercises(), kept in that order. The reminder checkbox and time edit are bound to
 * preferences through a PreferenceBinder, so edits go straight to the state. refreshFromState()
 * asks the binder to reload those controls. Test buttons and Start buttons emit signals instead of
 * acting.
 */
#include "app/pages/ExercisesPage.h"

#include "state/AppState.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/PreferenceBinder.h"
#include "ui/widgets/UiBuilders.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

// The binder is a child of this page, and it is created before the cards, which use it.
ExercisesPage::ExercisesPage(AppState &state, QWidget *parent)
    : QWidget(parent), m_binder(new PreferenceBinder(state, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(makePageHeader(tr("Exercises"),
                                     tr("Timers and exercise guidance ported from the Android Eye Exercises screen.")));

    layout->addWidget(createReminderCard());
    // Cards and m_startButtons follow the catalogue order, so startButtons()[i] starts the i-th
    // exercise.
    for (const ExerciseInfo &exercise : AppState::exercises()) {
        layout->addWidget(createExerciseCard(exercise));
    }
    layout->addStretch(1);
}

QWidget *ExercisesPage::createReminderCard()
{
    QVBoxLayout *card = makeCardLayout();
    card->addWidget(makeLabel(tr("Exercise reminders"), QStringLiteral("SectionTitle")));
    card->addWidget(
        makeLabel(tr("Keep a daily reminder for focused eye relief sessions."), QStringLiteral("MutedText"), true));
    auto *row = new QHBoxLayout;
    // check() returns the checkbox it binds, which is kept for reminderCheck().
    m_enabled = m_binder->check(new QCheckBox(tr("Enable reminders")), Pref::exerciseReminderEnabled);
    m_time = new QTimeEdit;
    // A 12-hour clock display with an am/pm marker.
    m_time->setDisplayFormat(QStringLiteral("hh:mm ap"));
    m_binder->time(m_time, Pref::exerciseReminderTime);
    auto *test = makeButton(tr("Test Reminder"), QStringLiteral("SecondaryAction"));
    connect(test, &QPushButton::clicked, this, &ExercisesPage::testReminderRequested);
    row->addWidget(m_enabled);
    row->addWidget(m_time);
    row->addStretch(1);
    row->addWidget(test);
    card->addLayout(row);
    return makeCard(card);
}

QWidget *ExercisesPage::createExerciseCard(const ExerciseInfo &exercise)
{
    QVBoxLayout *layout = makeCardLayout();
    layout->addWidget(makeLabel(exercise.title, QStringLiteral("SectionTitle")));
    layout->addWidget(
        makeLabel(tr("%1 • %2").arg(ExerciseInfo::durationText(exercise.durationSeconds), exercise.description),
                  QStringLiteral("MutedText"), true));
    auto *row = new QHBoxLayout;
    QPushButton *start = makeButton(tr("Start Exercise"), QStringLiteral("PrimaryAction"));
    // The exercise is captured by value, so the emitted copy is valid whenever the button is
    // clicked.
    connect(start, &QPushButton::clicked, this, [this, exercise] { emit exerciseRequested(exercise); });
    m_startButtons.append(start);
    row->addWidget(start);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(makeSeparator());
    for (const QString &step : exercise.steps) {
        layout->addWidget(makeLabel(tr("• %1").arg(step), QStringLiteral("MutedText"), true));
    }
    // The title is compared with the translation of "20-20-20 Rule" in the ExerciseInfo context,
    // so the flag is passed to makeCard for that card in any language that translates both the
    // same way.
    return makeCard(layout, exercise.title == QCoreApplication::translate("ExerciseInfo", "20-20-20 Rule"));
}

void ExercisesPage::refreshFromState()
{
    // Reloads the bound reminder controls from the state, for example after the preferences
    // changed elsewhere.
    m_binder->refresh();
}
