/*
 * Runs the colour-plate test on VisionQuizDialog. Each round sets the plate to the next listed
 * digit and fills the answer buttons with that digit and distinct random digits from 1 to 9, in
 * shuffled order. A click checks the number on the button.
 */
#include "ui/vision/ColorVisionDialog.h"

#include "ui/vision/IshiharaPlate.h"

#include <QPushButton>

namespace {

// A uniform value in 0..bound-1 from a uniform 32-bit value.
int scaled(quint32 value, int bound)
{
    // Multiplies, then keeps the high 32 bits; for example 2^31 with a bound of 9 gives 4.
    return static_cast<int>((static_cast<quint64>(value) * static_cast<quint64>(bound)) >> 32);
}

} // namespace

ColorVisionDialog::ColorVisionDialog(QWidget *parent, RandomSource random)
    : VisionQuizDialog(tr("Color Vision Test"), tr("Color Vision (Ishihara)"),
                       tr("Look at the dots and pick the number you can see hidden in them."), new IshiharaPlate,
                       static_cast<int>(plateNumbers().size()), std::move(random), parent)
{
    m_plate = findChild<IshiharaPlate *>();
    startPlate();
}

const QList<int> &ColorVisionDialog::plateNumbers()
{
    static const QList<int> numbers = {6, 5, 8, 3, 9, 2};
    return numbers;
}

void ColorVisionDialog::startPlate()
{
    // Rounds index this list directly, so currentRound() must stay below its six entries.
    m_correctNumber = plateNumbers().at(currentRound());
    m_plate->setNumber(m_correctNumber);
    m_plate->rebuild();
    resetRound(tr("Plate %1 of %2"));

    const QList<QPushButton *> buttons = answerButtons();
    m_options = {m_correctNumber};
    // The loop ends only while there are no more buttons than the nine possible digits.
    while (m_options.size() < buttons.size()) {
        const int digit = scaled(nextRandom(), 9) + 1;
        if (!m_options.contains(digit)) {
            m_options.append(digit);
        }
    }
    // A Fisher–Yates shuffle, so the correct digit can land on any button.
    for (int i = static_cast<int>(m_options.size()) - 1; i > 0; --i) {
        m_options.swapItemsAt(i, scaled(nextRandom(), i + 1));
    }
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setText(QString::number(m_options.at(i)));
    }
}

void ColorVisionDialog::answerClicked(int button)
{
    recordAnswer(m_options.at(button) == m_correctNumber, tr("Not quite - the number was %1.").arg(m_correctNumber));
}

QString ColorVisionDialog::summary() const
{
    return tr("You read %1 of %2 plates correctly. This is a rough screen only; an eye doctor can run a "
              "full colour-vision test.")
        .arg(correctCount())
        .arg(roundCount());
}
