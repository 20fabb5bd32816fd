#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// Where the self-tests take their random numbers from: uniform 32-bit values. Tests pass a scripted source.
using RandomSource = std::function<quint32()>;

// Lays out a self-test dialog: its heading and instruction, then the drawing, centred, taking the spare height.
QVBoxLayout *makeVisionTestLayout(QDialog *dialog, const QString &heading, const QString &instruction, QWidget *drawing,
                                  int spacing);

// The round-by-round self-tests (acuity, colour plates): a drawing, a round label, a feedback label, four
// answer buttons in a 2 x 2 grid and Close / Next. One answer per round counts; after the last round Next
// shows a summary. Scores start from zero with every dialog and are not stored.
class VisionQuizDialog : public QDialog {
    Q_OBJECT

public:
    int roundCount() const { return m_roundCount; }
    int currentRound() const { return m_round; }
    int correctCount() const { return m_correct; }
    bool answered() const { return m_answered; }
    QList<QPushButton *> answerButtons() const { return m_answers; }
    QLabel *roundLabel() const { return m_roundLabel; }
    QLabel *feedbackLabel() const { return m_feedback; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *closeButton() const { return m_close; }

public slots:
    // Goes to the next round, or after the last one shows the summary and disables Next.
    void advance();

protected:
    VisionQuizDialog(const QString &windowTitle, const QString &heading, const QString &instruction, QWidget *drawing,
                     int roundCount, RandomSource random, QWidget *parent);

    // Shows the current round; called for the first round by the subclass's constructor.
    virtual void startCurrentRound() = 0;
    // What the user clicked; the subclass judges it and calls recordAnswer().
    virtual void answerClicked(int button) = 0;
    virtual QString summary() const = 0;

    // The common part of starting a round: the round label is `format` with the round and the count ("Round %1 of %2"),
    // feedback and answer are cleared, Next is disabled (and reads "Finish" on the last round) and the answer buttons
    // are enabled.
    void resetRound(const QString &format);
    // Counts one answer per round: shows "Correct." or the wrong-answer text and locks the round.
    void recordAnswer(bool correct, const QString &wrongText);
    quint32 nextRandom() { return m_random(); }

private:
    void showFeedback(const QString &text);

    int m_roundCount;
    RandomSource m_random;
    int m_round = 0;
    int m_correct = 0;
    bool m_answered = false;
    QList<QPushButton *> m_answers;
    QLabel *m_roundLabel = nullptr;
    QLabel *m_feedback = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_close = nullptr;
};
