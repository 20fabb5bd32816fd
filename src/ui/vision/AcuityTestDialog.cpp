/*
 * Runs the tumbling-E test on VisionQuizDialog, which holds the round counter, the answer buttons
 * and the scoring. Each round picks a random direction, shows the E at that round's scale and has
 * the base reset the round text. A click compares the clicked button's direction with the E's, and
 * the base receives the wrong-answer sentence for the true direction.
 */
#include "ui/vision/AcuityTestDialog.h"

#include "ui/vision/TumblingE.h"

#include <QPushButton>

namespace {

const char *const kButtonTexts[] = {
    QT_TRANSLATE_NOOP("AcuityTestDialog", "Up"), QT_TRANSLATE_NOOP("AcuityTestDialog", "Down"),
    QT_TRANSLATE_NOOP("AcuityTestDialog", "Left"), QT_TRANSLATE_NOOP("AcuityTestDialog", "Right")};
// Whole sentences, one per direction the E opens to, so that a translation never fits a word into a sentence.
const char *const kWrongAnswers[] = {QT_TRANSLATE_NOOP("AcuityTestDialog", "Not quite - the E was opening right."),
                                     QT_TRANSLATE_NOOP("AcuityTestDialog", "Not quite - the E was opening down."),
                                     QT_TRANSLATE_NOOP("AcuityTestDialog", "Not quite - the E was opening left."),
                                     QT_TRANSLATE_NOOP("AcuityTestDialog", "Not quite - the E was opening up.")};

} // namespace

AcuityTestDialog::AcuityTestDialog(QWidget *parent, RandomSource random)
    : VisionQuizDialog(tr("Visual Acuity Test"), tr("Visual Acuity (E-chart)"),
                       tr("Hold the screen at a comfortable distance, cover one eye and click the arrow "
                          "showing which way the E opens. The E gets smaller each round."),
                       new TumblingE, static_cast<int>(roundScales().size()), std::move(random), parent)
{
    // The TumblingE handed to the base is found again among the dialog's children.
    m_letter = findChild<TumblingE *>();
    const QList<QPushButton *> buttons = answerButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        // Button i is labelled with the word for buttonDirections()[i]; both lists run Up, Down,
        // Left, Right.
        buttons[i]->setText(tr(kButtonTexts[i]));
    }
    startRound();
}

const QList<double> &AcuityTestDialog::roundScales()
{
    static const QList<double> scales = {1.0, 0.78, 0.6, 0.46, 0.34, 0.25};
    return scales;
}

QList<int> AcuityTestDialog::buttonDirections()
{
    return {Up, Down, Left, Right};
}

void AcuityTestDialog::startRound()
{
    m_direction = static_cast<int>(nextRandom() >> 30); // the top two bits: uniform 0..3
    const QList<double> &scales = roundScales();
    m_letter->setDirection(m_direction);
    // Rounds past the last scale keep the smallest one, 0.25.
    m_letter->setScale(scales.at(qMin(currentRound(), static_cast<int>(scales.size()) - 1)));
    resetRound(tr("Round %1 of %2"));
}

void AcuityTestDialog::answerClicked(int button)
{
    // kWrongAnswers is indexed by Direction value. With the E opening down (1), pressing the first
    // button (Up, 3) scores wrong and shows the "down" sentence.
    recordAnswer(buttonDirections().at(button) == m_direction, tr(kWrongAnswers[m_direction]));
}

QString AcuityTestDialog::summary() const
{
    return tr("You got %1 of %2 correct. This is only a rough guide; see an eye doctor for a proper exam.")
        .arg(correctCount())
        .arg(roundCount());
}
