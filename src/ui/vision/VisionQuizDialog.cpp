/*
 * Holds the machinery shared by the round-based self-tests: the constructor lays out the drawing,
 * labels, four answer buttons and Close/Next, and subclasses drive the rounds through
 * startCurrentRound, resetRound and recordAnswer. A round opens with the answer buttons enabled
 * and Next disabled; the first recorded answer locks the buttons and enables Next, whose click
 * calls advance to start the next round or, after the last, show the subclass's summary. The round
 * index, correct count and answered flag are the state these steps share.
 */
#include "ui/vision/VisionQuizDialog.h"

#include "ui/widgets/UiBuilders.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace {

constexpr int kAnswerButtons = 4;

} // namespace

QVBoxLayout *makeVisionTestLayout(QDialog *dialog, const QString &heading, const QString &instruction, QWidget *drawing,
                                  int spacing)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(spacing);
    layout->addWidget(makeLabel(heading, QStringLiteral("SectionTitle")));
    layout->addWidget(makeLabel(instruction, QStringLiteral("MutedText"), true));
    layout->addWidget(drawing, 1, Qt::AlignCenter);
    return layout;
}

VisionQuizDialog::VisionQuizDialog(const QString &windowTitle, const QString &heading, const QString &instruction,
                                   QWidget *drawing, int roundCount, RandomSource random, QWidget *parent)
    : QDialog(parent), m_roundCount(roundCount), m_random(std::move(random))
{
    if (!m_random) {
        // An empty RandomSource falls back to Qt's global generator, so nextRandom has a callable
        // to use.
        m_random = [] { return QRandomGenerator::global()->generate(); };
    }
    setWindowTitle(windowTitle);
    setObjectName(QStringLiteral("DialogRoot"));
    setModal(true);
    QVBoxLayout *layout = makeVisionTestLayout(this, heading, instruction, drawing, 12);

    m_roundLabel = makeLabel(QString(), QStringLiteral("MutedText"));
    m_roundLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_roundLabel);
    m_feedback = makeLabel(QString(), QStringLiteral("MutedText"), true);
    layout->addWidget(m_feedback);

    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    for (int i = 0; i < kAnswerButtons; ++i) {
        QPushButton *button = makeButton(QString(), QStringLiteral("SecondaryAction"));
        // Auto-default is off so a focused answer button does not become the default button that
        // Enter presses.
        button->setAutoDefault(false);
        // Each button passes its index 0..3; the subclass maps that index to an answer.
        connect(button, &QPushButton::clicked, this, [this, i] { answerClicked(i); });
        // Index to cell: 0 at (0,0), 1 at (0,1), 2 at (1,0), 3 at (1,1).
        grid->addWidget(button, i / 2, i % 2);
        m_answers.append(button);
    }
    layout->addLayout(grid);

    auto *bottom = new QHBoxLayout;
    m_close = makeButton(tr("Close"), QStringLiteral("SecondaryAction"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    m_next = makeButton(tr("Next"), QStringLiteral("PrimaryAction"));
    m_next->setEnabled(false);
    connect(m_next, &QPushButton::clicked, this, &VisionQuizDialog::advance);
    bottom->addWidget(m_close);
    bottom->addStretch(1);
    bottom->addWidget(m_next);
    layout->addLayout(bottom);
    resizeDialog(this, QSize(460, 580));
}

void VisionQuizDialog::resetRound(const QString &format)
{
    // Shown 1-based: with m_round 0 and 5 rounds, "Round %1 of %2" becomes "Round 1 of 5".
    m_roundLabel->setText(format.arg(m_round + 1).arg(m_roundCount));
    m_feedback->clear();
    m_answered = false;
    m_next->setEnabled(false);
    // With 5 rounds the button reads "Finish" when m_round is 4.
    m_next->setText(m_round == m_roundCount - 1 ? tr("Finish") : tr("Next"));
    for (QPushButton *button : m_answers) {
        button->setEnabled(true);
    }
}

void VisionQuizDialog::recordAnswer(bool correct, const QString &wrongText)
{
    // A second answer in the same round returns here, so a round adds at most one to m_correct.
    if (m_answered) {
        return;
    }
    m_answered = true;
    if (correct) {
        ++m_correct;
    }
    showFeedback(correct ? tr("Correct.") : wrongText);
    for (QPushButton *button : m_answers) {
        button->setEnabled(false);
    }
    m_next->setEnabled(true);
    m_next->setFocus();
}

void VisionQuizDialog::advance()
{
    // With 5 rounds, m_round 3 becomes 4 and that round starts; at m_round 4 the summary is shown
    // instead and m_round stays 4.
    if (m_round + 1 < m_roundCount) {
        ++m_round;
        startCurrentRound();
        return;
    }
    showFeedback(summary());
    m_next->setEnabled(false);
}

void VisionQuizDialog::showFeedback(const QString &text)
{
    m_feedback->setText(text);
    growDialogToFit(this);
}
