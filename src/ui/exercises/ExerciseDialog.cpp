/*
 * Shows an exercise's steps and counts its duration down once a second after Start. The
 * constructor builds both the ready look and the running look, along with the timer. start()
 * refills the seconds and shows the countdown, and togglePause() stops or restarts the timer
 * without touching the seconds. tick() counts down, stops at zero and records one completed
 * exercise in the shared AppState the first time any run reaches zero.
 */
#include "ui/exercises/ExerciseDialog.h"

#include "state/AppState.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/UiBuilders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Interval of the countdown timer; each timeout takes one second off.
constexpr int kTickMs = 1000;

} // namespace

// m_remaining starts at the full duration, so the countdown label has a value before the first
// Start.
ExerciseDialog::ExerciseDialog(const ExerciseInfo &exercise, AppState *state, QWidget *parent)
    : QDialog(parent), m_exercise(exercise), m_state(state), m_remaining(exercise.durationSeconds)
{
    setWindowTitle(m_exercise.title);
    setObjectName(QStringLiteral("DialogRoot"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    layout->addWidget(makeLabel(m_exercise.title, QStringLiteral("SectionTitle")));
    layout->addWidget(makeLabel(m_exercise.description, QStringLiteral("MutedText"), true));
    layout->addSpacing(8);
    m_countdown = makeLabel(QString(), QStringLiteral("MetricValue"));
    m_countdown->setAlignment(Qt::AlignCenter);
    showRemaining();
    layout->addWidget(m_countdown);

    auto *steps = new QVBoxLayout;
    steps->setContentsMargins(18, 18, 18, 18);
    steps->setSpacing(8);
    steps->addWidget(makeLabel(tr("Steps"), QStringLiteral("SectionTitle")));
    for (const QString &step : m_exercise.steps) {
        steps->addWidget(makeLabel(tr("• %1").arg(step), QStringLiteral("MutedText"), true));
    }
    layout->addWidget(makeCard(steps));
    layout->addStretch(1);
    m_hint =
        makeLabel(tr("Read the steps above, then press Start when you are ready."), QStringLiteral("MutedText"), true);
    layout->addWidget(m_hint);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_start = makeButton(tr("Start"), QStringLiteral("PrimaryAction"));
    m_pause = makeButton(tr("Pause"), QStringLiteral("SecondaryAction"));
    m_restart = makeButton(tr("Restart"), QStringLiteral("SecondaryAction"));
    m_close = makeButton(tr("Close"), QStringLiteral("SecondaryAction"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_pause);
    buttons->addWidget(m_restart);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    // Enter must not start or restart a countdown by accident; the buttons are pressed on purpose.
    for (QPushButton *button : {m_start, m_pause, m_restart, m_close}) {
        button->setAutoDefault(false);
    }

    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &ExerciseDialog::tick);
    connect(m_start, &QPushButton::clicked, this, &ExerciseDialog::start);
    // Restart reuses start(): it refills m_remaining and restarts the timer, but leaves m_credited
    // alone, so finishing a second time adds no second credit.
    connect(m_restart, &QPushButton::clicked, this, &ExerciseDialog::start);
    connect(m_pause, &QPushButton::clicked, this, &ExerciseDialog::togglePause);
    // Close accepts the dialog whether or not the countdown has finished.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // Sized for the countdown as well as for the steps' hint, so that the window keeps its size on Start.
    showCountdown(true);
    resizeDialog(this, QSize(520, 420));
    showCountdown(false);
    growDialogToFit(this);
}

void ExerciseDialog::showCountdown(bool shown)
{
    m_start->setHidden(shown);
    m_hint->setHidden(shown);
    m_countdown->setVisible(shown);
    m_pause->setVisible(shown);
    m_restart->setVisible(shown);
}

void ExerciseDialog::start()
{
    showCountdown(true);
    m_running = true;
    m_remaining = m_exercise.durationSeconds;
    m_pause->setEnabled(true);
    m_pause->setText(tr("Pause"));
    showRemaining();
    m_timer->start();
}

void ExerciseDialog::togglePause()
{
    // The remaining seconds stay as they are, so Resume carries on from where Pause stopped.
    if (m_running) {
        m_running = false;
        m_timer->stop();
        m_pause->setText(tr("Resume"));
    } else {
        m_running = true;
        m_timer->start();
        m_pause->setText(tr("Pause"));
    }
}

void ExerciseDialog::tick()
{
    // Keeps a timeout that arrives once the count is at zero from taking it below zero.
    if (m_remaining <= 0) {
        return;
    }
    // With a 3-second exercise the ticks show 2s, 1s and 0s; on the third tick "0s" is replaced by
    // "Completed" and the timer stops.
    --m_remaining;
    showRemaining();
    if (m_remaining > 0) {
        return;
    }
    m_timer->stop();
    // Pause is disabled at zero so that it cannot restart a finished countdown; Restart still can.
    m_pause->setEnabled(false);
    m_countdown->setText(tr("Completed"));
    if (!m_credited) {
        // Set before the null check, so a dialog without an AppState still counts as credited.
        m_credited = true;
        if (m_state) {
            m_state->completeExercise();
        }
    }
}

void ExerciseDialog::showRemaining()
{
    m_countdown->setText(tr("%1s").arg(m_remaining));
}
