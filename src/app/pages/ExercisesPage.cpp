#include "app/pages/ExercisesPage.h"

#include "state/AppState.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/PreferenceBinder.h"
#include "ui/widgets/UiBuilders.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

ExercisesPage::ExercisesPage(AppState &state, QWidget *parent)
    : QWidget(parent), m_binder(new PreferenceBinder(state, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(
        makePageHeader(QStringLiteral("Exercises"),
                       QStringLiteral("Timers and exercise guidance ported from the Android Eye Exercises screen.")));

    auto *card = new QVBoxLayout;
    card->setContentsMargins(22, 22, 22, 22);
    card->setSpacing(12);
    card->addWidget(makeLabel(QStringLiteral("Exercise reminders"), QStringLiteral("SectionTitle")));
    card->addWidget(makeLabel(QStringLiteral("Keep a daily reminder for focused eye relief sessions."),
                              QStringLiteral("MutedText"), true));
    auto *row = new QHBoxLayout;
    auto *enabled = m_binder->check(new QCheckBox(QStringLiteral("Enable reminders")), Pref::exerciseReminderEnabled);
    auto *time = new QTimeEdit;
    time->setDisplayFormat(QStringLiteral("hh:mm ap"));
    m_binder->time(time, Pref::exerciseReminderTime);
    auto *test = makeButton(QStringLiteral("Test Reminder"), QStringLiteral("SecondaryAction"));
    connect(test, &QPushButton::clicked, this, &ExercisesPage::testReminderRequested);
    row->addWidget(enabled);
    row->addWidget(time);
    row->addStretch(1);
    row->addWidget(test);
    card->addLayout(row);
    layout->addWidget(makeCard(card));
    layout->addStretch(1);
}

void ExercisesPage::refreshFromState()
{
    m_binder->refresh();
}
