/*
 * Drives the visual-acuity and colour-vision quiz dialogs through their rounds with QTest mouse
 * clicks and checks their labels, button states, scores and summaries. A scripted random source is
 * passed to the dialog constructor, so each round's E direction or plate options are known in
 * advance. The acuity dialog draws one value per round; the colour dialog draws option digits and
 * then shuffle values. Helpers map an E direction to its answer button and read the answer buttons
 * of a VisionQuizDialog, the type both dialogs are passed as. Each slot builds its own dialog, so
 * the slots share no state.
 */
#include "ui/vision/AcuityTestDialog.h"
#include "ui/vision/ColorVisionDialog.h"
#include "ui/vision/IshiharaPlate.h"
#include "ui/vision/TumblingE.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Hands out the given values in turn, then zeros; counts how many were asked for.
struct ScriptedRandom {
    // Values are handed out in order, and the first one goes to the dialog's first draw.
    QList<quint32> values;
    // Counts every call, including calls past the end of values, so comparing it to values.size()
    // also catches extra draws.
    int used = 0;
    // The callable captures this, so the ScriptedRandom must outlive every dialog that is given
    // its source.
    RandomSource source()
    {
        // Once the list is used up, each call still increments used but returns 0.
        return [this] { return used < values.size() ? values.at(used++) : (++used, 0u); };
    }
};

// A 32-bit value that the options draw turns into this digit (value x 9 / 2^32 + 1).
quint32 valueForDigit(int digit)
{
    // Rounds (digit - 1) x 2^32 / 9 up, so that times 9 it reaches the digit's lower bound. For 2:
    // 4294967304 / 9 = 477218589, then 477218589 x 9 / 2^32 = 1.000..., and 1 + 1 = 2. For 1: 8 /
    // 9 = 0.
    return static_cast<quint32>(((static_cast<quint64>(digit - 1) << 32) + 8) / 9);
}

// A value that makes a Fisher-Yates step keep the element in place.
constexpr quint32 kKeep = 0xFFFFFFFFu;

// Gives the position of the answer button for a direction, or -1 if there is none. With the order
// {3, 1, 2, 0}, right (0) is button 3 and up (3) is button 0.
int buttonIndexForDirection(int direction)
{
    return static_cast<int>(AcuityTestDialog::buttonDirections().indexOf(direction));
}

// Button captions, in the order answerButtons() lists them.
QStringList buttonTexts(const VisionQuizDialog &dialog)
{
    QStringList texts;
    for (QPushButton *button : dialog.answerButtons()) {
        texts.append(button->text());
    }
    return texts;
}

// True only when every answer button's enabled state equals enabled; with no buttons it returns
// true.
bool allButtonsEnabled(const VisionQuizDialog &dialog, bool enabled)
{
    for (QPushButton *button : dialog.answerButtons()) {
        if (button->isEnabled() != enabled) {
            return false;
        }
    }
    return true;
}

} // namespace

// Each slot creates its own dialogs and random sources, so the slots do not depend on each other.
class TestVisionQuizzes : public QObject {
    Q_OBJECT

private slots:
    void acuityLayout()
    {
        AcuityTestDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Visual Acuity Test"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.size(), QSize(460, 580));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("SectionTitle"))->text(),
                 QStringLiteral("Visual Acuity (E-chart)"));
        QCOMPARE(buttonTexts(dialog), QStringList({QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Left"),
                                                   QStringLiteral("Right")}));
        // Pairs with the captions above: Up is 3, Down is 1, Left is 2 and Right is 0, the same
        // direction numbers used in acuityDirection_data.
        QCOMPARE(AcuityTestDialog::buttonDirections(), QList<int>({3, 1, 2, 0}));
        QVERIFY(dialog.letter()->minimumWidth() >= 240 && dialog.letter()->minimumHeight() >= 240);
        QCOMPARE(dialog.nextButton()->objectName(), QStringLiteral("PrimaryAction"));
        QCOMPARE(dialog.closeButton()->objectName(), QStringLiteral("SecondaryAction"));
        // The first round starts with the dialog.
        QCOMPARE(dialog.roundLabel()->text(), QStringLiteral("Round 1 of 6"));
        // Next stays disabled until the round is answered.
        QVERIFY(!dialog.nextButton()->isEnabled());
        QCOMPARE(dialog.nextButton()->text(), QStringLiteral("Next"));
        QVERIFY(allButtonsEnabled(dialog, true));
    }

    // The direction is the top two bits of one random value.
    void acuityDirection_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<int>("direction");
        // The value shifted right by 30 gives the direction, so each quarter of the 32-bit range
        // maps to one direction: 0xBFFFFFFF >> 30 = 2, while 0xC0000000 >> 30 = 3.
        QTest::newRow("0 right") << 0x00000000u << 0;
        QTest::newRow("just below 1") << 0x3FFFFFFFu << 0;
        QTest::newRow("1 down") << 0x40000000u << 1;
        QTest::newRow("2 left") << 0xBFFFFFFFu << 2;
        QTest::newRow("3 up") << 0xC0000000u << 3;
        QTest::newRow("top value") << 0xFFFFFFFFu << 3;
    }

    void acuityDirection()
    {
        QFETCH(quint32, value);
        QFETCH(int, direction);
        // One value is enough, because construction draws only the first round's direction.
        ScriptedRandom random{{value}};
        AcuityTestDialog dialog(nullptr, random.source());
        // Construction already starts round 1 and draws exactly once.
        QCOMPARE(random.used, 1);
        QCOMPARE(dialog.currentDirection(), direction);
        QCOMPARE(dialog.letter()->direction(), direction);
        QCOMPARE(dialog.letter()->scale(), 1.0);
    }

    // A wrong answer names the way the E was opening.
    void acuityWrongAnswer_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("name");
        QTest::newRow("right") << 0 << QStringLiteral("right");
        QTest::newRow("down") << 1 << QStringLiteral("down");
        QTest::newRow("left") << 2 << QStringLiteral("left");
        QTest::newRow("up") << 3 << QStringLiteral("up");
    }

    void acuityWrongAnswer()
    {
        QFETCH(int, direction);
        QFETCH(QString, name);
        // Shifting by 30 puts the direction into the top two bits, where the draw reads it.
        ScriptedRandom random{{static_cast<quint32>(direction) << 30}};
        AcuityTestDialog dialog(nullptr, random.source());
        // The next direction in the cycle always differs from the drawn one; for example, up (3)
        // gives right (0).
        const int wrong = (direction + 1) % 4;
        QTest::mouseClick(dialog.answerButtons().at(buttonIndexForDirection(wrong)), Qt::LeftButton);
        QCOMPARE(dialog.feedbackLabel()->text(), QStringLiteral("Not quite - the E was opening %1.").arg(name));
        QCOMPARE(dialog.correctCount(), 0);
        // After an answer, the answer buttons lock and Next unlocks.
        QVERIFY(allButtonsEnabled(dialog, false));
        QVERIFY(dialog.nextButton()->isEnabled());
    }

    // Six rounds with shrinking scales; one answer per round counts; "Finish" on the last round; the summary
    // gives the count out of 6 and disables the button.
    void acuityFullRun()
    {
        // One direction per round; each is turned into that round's scripted value below.
        const QList<int> directions = {3, 0, 1, 2, 2, 1};
        ScriptedRandom random;
        for (int d : directions) {
            random.values.append(static_cast<quint32>(d) << 30);
        }
        AcuityTestDialog dialog(nullptr, random.source());
        const QList<double> scales = {1.0, 0.78, 0.6, 0.46, 0.34, 0.25};
        QCOMPARE(AcuityTestDialog::roundScales(), scales);
        // Four of the six entries are true, which gives the count of 4 at the end.
        const QList<bool> answerRight = {true, false, true, true, false, true};
        for (int round = 0; round < 6; ++round) {
            QCOMPARE(dialog.roundLabel()->text(), QStringLiteral("Round %1 of 6").arg(round + 1));
            QCOMPARE(dialog.letter()->scale(), scales[round]);
            QCOMPARE(dialog.currentDirection(), directions[round]);
            QVERIFY(dialog.feedbackLabel()->text().isEmpty());
            QCOMPARE(dialog.nextButton()->text(), round == 5 ? QStringLiteral("Finish") : QStringLiteral("Next"));
            QVERIFY(!dialog.nextButton()->isEnabled());
            const int right = directions[round];
            // A wrong click uses the opposite direction, which can never equal the right one: down
            // (1) gives up (3).
            const int clicked = answerRight[round] ? right : (right + 2) % 4;
            QPushButton *button = dialog.answerButtons().at(buttonIndexForDirection(clicked));
            QTest::mouseClick(button, Qt::LeftButton);
            const QString feedback = dialog.feedbackLabel()->text();
            QCOMPARE(feedback == QStringLiteral("Correct."), answerRight[round]);
            // A second answer in the same round changes nothing, even when its button is clickable again.
            const int before = dialog.correctCount();
            QPushButton *second = dialog.answerButtons().at(buttonIndexForDirection(right));
            // Re-enabling the button shows that the dialog itself ignores the second answer, not
            // only through disabled buttons.
            second->setEnabled(true);
            QTest::mouseClick(second, Qt::LeftButton);
            QCOMPARE(dialog.correctCount(), before);
            QCOMPARE(dialog.feedbackLabel()->text(), feedback);
            // On the last round this button is Finish, which shows the summary instead of a new
            // round.
            QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
        }
        QCOMPARE(dialog.correctCount(), 4);
        QCOMPARE(dialog.feedbackLabel()->text(), QStringLiteral("You got 4 of 6 correct. This is only a rough guide; "
                                                                "see an eye doctor for a proper exam."));
        // After the summary there is nothing left to advance to.
        QVERIFY(!dialog.nextButton()->isEnabled());
        QCOMPARE(dialog.roundLabel()->text(), QStringLiteral("Round 6 of 6"));
        // One draw per round, and none for the summary.
        QCOMPARE(random.used, 6);
    }

    void colorLayout()
    {
        ColorVisionDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Color Vision Test"));
        QCOMPARE(dialog.size(), QSize(460, 580));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("SectionTitle"))->text(),
                 QStringLiteral("Color Vision (Ishihara)"));
        QVERIFY(dialog.plate()->minimumWidth() >= 260 && dialog.plate()->minimumHeight() >= 260);
        QCOMPARE(dialog.roundLabel()->text(), QStringLiteral("Plate 1 of 6"));
        // The first plate's number is the first entry of plateNumbers(), which is 6.
        QCOMPARE(dialog.plate()->number(), 6);
        QVERIFY(!dialog.plate()->dots().isEmpty());
        QVERIFY(!dialog.nextButton()->isEnabled());
    }

    // The options are the correct number and new digits drawn as value x 9 / 2^32 + 1 (repeats skipped), then
    // shuffled from the last place down.
    void colorOptionsDraw_data()
    {
        // values feed the generator; options is the expected button order.
        QTest::addColumn<QList<quint32>>("values");
        QTest::addColumn<QList<int>>("options");
        // The value for 6 is skipped because 6 is the correct number, and the second 2 is skipped
        // as a repeat. Five values therefore yield 2, 7 and 9, and three kKeep values run the
        // three shuffle steps for four options: eight values in all.
        QTest::newRow("repeats skipped, no swaps") << QList<quint32>{valueForDigit(6),
                                                                     valueForDigit(2),
                                                                     valueForDigit(2),
                                                                     valueForDigit(7),
                                                                     valueForDigit(9),
                                                                     kKeep,
                                                                     kKeep,
                                                                     kKeep}
                                                   << QList<int>{6, 2, 7, 9};
        // Every swap partner 0: [6,2,7,9] -> [9,2,7,6] -> [7,2,9,6] -> [2,7,9,6].
        QTest::newRow("swaps with the first")
            << QList<quint32>{valueForDigit(2), valueForDigit(7), valueForDigit(9), 0, 0, 0} << QList<int>{2, 7, 9, 6};
        // 0 draws 1, and 0xFFFFFFFF x 9 / 2^32 = 8.99... draws 9, so both ends of the 1 to 9 range
        // are reached.
        QTest::newRow("lowest and highest digit")
            << QList<quint32>{0u, 0xFFFFFFFFu, valueForDigit(5), kKeep, kKeep, kKeep} << QList<int>{6, 1, 9, 5};
    }

    void colorOptionsDraw()
    {
        QFETCH(QList<quint32>, values);
        QFETCH(QList<int>, options);
        ScriptedRandom random{values};
        ColorVisionDialog dialog(nullptr, random.source());
        // The constructor starts plate 1, and its number 6 sits first before the shuffle, as the
        // no-swap row shows.
        QCOMPARE(dialog.correctNumber(), 6);
        QCOMPARE(dialog.options(), options);
        QStringList texts;
        for (int option : options) {
            texts.append(QString::number(option));
        }
        QCOMPARE(buttonTexts(dialog), texts);
        // Every scripted value is used and none beyond, because used also counts draws past the
        // list.
        QCOMPARE(random.used, values.size());
    }

    // With the real generator the options always hold the right number and three other distinct digits 1..9,
    // and the right number is not always in the same place.
    void colorOptionsRandom()
    {
        // Default construction uses the real generator.
        ColorVisionDialog dialog;
        QSet<int> positions;
        for (int run = 0; run < 200; ++run) {
            // Each call draws a new option set for the current plate.
            dialog.startPlate();
            const QList<int> options = dialog.options();
            QCOMPARE(options.size(), 4);
            QVERIFY(options.contains(dialog.correctNumber()));
            QCOMPARE(QSet<int>(options.begin(), options.end()).size(), 4);
            for (int option : options) {
                QVERIFY(option >= 1 && option <= 9);
            }
            positions.insert(static_cast<int>(options.indexOf(dialog.correctNumber())));
        }
        // All four places must occur. The chance of missing one in 200 runs is about 4 x 0.75^200,
        // roughly 4 x 10^-25.
        QCOMPARE(positions.size(), 4);
    }

    void colorFullRun()
    {
        ColorVisionDialog dialog;
        // plateNumbers() also sets the order of the plates through the run.
        const QList<int> numbers = {6, 5, 8, 3, 9, 2};
        QCOMPARE(ColorVisionDialog::plateNumbers(), numbers);
        for (int plate = 0; plate < 6; ++plate) {
            QCOMPARE(dialog.roundLabel()->text(), QStringLiteral("Plate %1 of 6").arg(plate + 1));
            QCOMPARE(dialog.correctNumber(), numbers[plate]);
            QCOMPARE(dialog.plate()->number(), numbers[plate]);
            QCOMPARE(dialog.nextButton()->text(), plate == 5 ? QStringLiteral("Finish") : QStringLiteral("Next"));
            QVERIFY(allButtonsEnabled(dialog, true));
            // Plates 1, 3 and 5 answered right, the others wrong.
            const bool right = plate % 2 == 0;
            const QList<int> options = dialog.options();
            int index = -1;
            for (int i = 0; i < options.size(); ++i) {
                // Takes the first option that is the right number when answering right, and
                // otherwise the first option that is not.
                if ((options[i] == numbers[plate]) == right) {
                    index = i;
                    break;
                }
            }
            QTest::mouseClick(dialog.answerButtons().at(index), Qt::LeftButton);
            QCOMPARE(dialog.feedbackLabel()->text(),
                     right ? QStringLiteral("Correct.")
                           : QStringLiteral("Not quite - the number was %1.").arg(numbers[plate]));
            QVERIFY(allButtonsEnabled(dialog, false));
            // The right number's button, clicked after the lock to check that it changes nothing.
            QPushButton *second = dialog.answerButtons().at(options.indexOf(numbers[plate]));
            second->setEnabled(true);
            QTest::mouseClick(second, Qt::LeftButton); // a second answer is ignored
            // Right answers on the even plates give counts of 1, 1, 2, 2, 3, 3 after plates 0 to
            // 5, which is what (plate + 2) / 2 yields.
            QCOMPARE(dialog.correctCount(), (plate + 2) / 2);
            QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
            // After the last plate the label holds the summary, so it is empty only between
            // plates.
            if (plate < 5) {
                QVERIFY(dialog.feedbackLabel()->text().isEmpty());
            }
        }
        QCOMPARE(dialog.correctCount(), 3);
        QCOMPARE(
            dialog.feedbackLabel()->text(),
            QStringLiteral("You read 3 of 6 plates correctly. This is a rough screen only; an eye doctor can run a "
                           "full colour-vision test."));
        QVERIFY(!dialog.nextButton()->isEnabled());
    }

    // Close rejects the dialog at any point.
    void closeButton()
    {
        AcuityTestDialog acuity;
        QSignalSpy acuityFinished(&acuity, &QDialog::finished);
        QTest::mouseClick(acuity.closeButton(), Qt::LeftButton);
        // Clicking Close emits finished exactly once, even before any round is answered.
        QCOMPARE(acuityFinished.count(), 1);
        ColorVisionDialog colour;
        QSignalSpy colourFinished(&colour, &QDialog::finished);
        QTest::mouseClick(colour.closeButton(), Qt::LeftButton);
        QCOMPARE(colourFinished.count(), 1);
    }
};

// Creates the application object and runs every private slot of the test class.
QTEST_MAIN(TestVisionQuizzes)
#include "tst_visionquizzes.moc"
