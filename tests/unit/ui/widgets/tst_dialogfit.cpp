/*
 * Opens every dialog of the program under the app style: the two vision charts, the two vision
 * quizzes and one exercise dialog per entry of AppState::exercises(). For each, it checks the
 * width, a height range, and that no visible direct child overlaps another or reaches past the
 * dialog. Each data row carries a kind key, the designed size and an optional Step. fits builds
 * the dialog from the key, runs the Step and checks the layout again. Exercise rows use the
 * exercise title as their key.
 */
#include "TempStore.h"
#include "state/AppState.h"
#include "ui/exercises/ExerciseDialog.h"
#include "ui/vision/AcuityTestDialog.h"
#include "ui/vision/ColorVisionDialog.h"
#include "ui/vision/VisionChartDialog.h"
#include "ui/widgets/AppTheme.h"

#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

// Pairs of visible child widgets of the dialog that cover each other.
QStringList overlaps(const QDialog &dialog)
{
    // Only visible direct children are compared, so widgets nested inside them are not checked
    // against each other.
    QList<QWidget *> children;
    for (QWidget *child : dialog.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible()) {
            children.append(child);
        }
    }
    QStringList found;
    for (int i = 0; i < children.size(); ++i) {
        for (int j = i + 1; j < children.size(); ++j) {
            // All are direct children, so their geometries share the dialog's coordinates. Each
            // pair is tested once, because j starts past i.
            if (children[i]->geometry().intersects(children[j]->geometry())) {
                found.append(QStringLiteral("%1 and %2")
                                 .arg(QString::fromLatin1(children[i]->metaObject()->className()),
                                      QString::fromLatin1(children[j]->metaObject()->className())));
            }
        }
        // rect() starts at 0,0, the same origin as child geometry, so any child reaching past an
        // edge is reported.
        if (!dialog.rect().contains(children[i]->geometry())) {
            found.append(QStringLiteral("%1 outside").arg(QString::fromLatin1(children[i]->metaObject()->className())));
        }
    }
    return found;
}

using Step = std::function<void(QDialog &)>;

} // namespace

// Registers the std::function type so QTest data columns can carry it.
Q_DECLARE_METATYPE(Step)

// In the program's theme every dialog keeps its designed width and grows taller only as far as its texts need,
// so no text is ever drawn over the charts or buttons, whatever the dialog shows next.
class TestDialogFit : public QObject {
    Q_OBJECT

private slots:
    // Applied once before any row, so every measured size reflects the themed fonts and margins.
    void initTestCase() { AppTheme::applyAppStyle(*qApp); }

    void fits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("designed");
        QTest::addColumn<Step>("next");
        // Clicks the first answer button and advances once per round, which leaves a quiz dialog
        // on its summary. The cast holds only for the acuity and colour rows it is given to.
        const Step answerAll = [](QDialog &dialog) {
            auto &quiz = static_cast<VisionQuizDialog &>(dialog);
            for (int i = 0; i < quiz.roundCount(); ++i) {
                QTest::mouseClick(quiz.answerButtons().first(), Qt::LeftButton);
                quiz.advance();
            }
        };
        // An empty Step makes fits skip the after-step checks.
        QTest::newRow("Amsler") << QStringLiteral("amsler") << QSize(440, 520) << Step();
        QTest::newRow("astigmatism") << QStringLiteral("astigmatism") << QSize(440, 520) << Step();
        QTest::newRow("acuity, to the summary") << QStringLiteral("acuity") << QSize(460, 580) << answerAll;
        QTest::newRow("colour, to the summary") << QStringLiteral("colour") << QSize(460, 580) << answerAll;
        // One row per exercise, keyed by its title so that fits can find the exercise again.
        for (const ExerciseInfo &exercise : AppState::exercises()) {
            QTest::newRow(qPrintable(exercise.title + QStringLiteral(", started")))
                << exercise.title << QSize(520, 420)
                << Step([](QDialog &dialog) { static_cast<ExerciseDialog &>(dialog).start(); });
        }
    }

    void fits()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, designed);
        QFETCH(Step, next);
        // Both live for the whole row; the exercise dialog is given the address of state.
        TempStore store;
        AppState state;
        std::unique_ptr<QDialog> dialog;
        if (kind == QLatin1String("amsler")) {
            dialog = std::make_unique<VisionChartDialog>(VisionPreview::AmslerGrid);
        } else if (kind == QLatin1String("astigmatism")) {
            dialog = std::make_unique<VisionChartDialog>(VisionPreview::Astigmatism);
        } else if (kind == QLatin1String("acuity")) {
            dialog = std::make_unique<AcuityTestDialog>();
        } else if (kind == QLatin1String("colour")) {
            dialog = std::make_unique<ColorVisionDialog>();
        } else {
            for (const ExerciseInfo &exercise : AppState::exercises()) {
                if (exercise.title == kind) {
                    dialog = std::make_unique<ExerciseDialog>(exercise, &state);
                }
            }
        }
        // Fails the row when kind matched no dialog.
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("DialogRoot")); // the themed window background
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(dialog->width(), designed.width());
        QVERIFY(dialog->height() >= designed.height());
        // The dialog may grow taller for wrapped text, but by no more than 119 px over the
        // designed height.
        QVERIFY(dialog->height() < designed.height() + 120);
        QCOMPARE(overlaps(*dialog), QStringList());
        if (next) {
            const int before = dialog->height();
            next(*dialog);
            // Lets layout changes queued by the step take effect before measuring again.
            QCoreApplication::processEvents();
            QCOMPARE(overlaps(*dialog), QStringList());
            // The step may make the dialog grow but never shrink.
            QVERIFY(dialog->height() >= before);
            if (qobject_cast<ExerciseDialog *>(dialog.get())) {
                QCOMPARE(dialog->height(), before); // starting the countdown does not resize the window
            }
        }
        // Narrower would wrap the texts onto more lines than the height allows.
        QCOMPARE(dialog->minimumWidth(), designed.width());
    }
};

QTEST_MAIN(TestDialogFit)
#include "tst_dialogfit.moc"
