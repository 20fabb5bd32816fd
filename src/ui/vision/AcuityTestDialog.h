#pragma once

#include "ui/vision/VisionQuizDialog.h"

class TumblingE;

// Six rounds of a tumbling E that shrinks each round; the user clicks the way it opens.
class AcuityTestDialog : public VisionQuizDialog {
    Q_OBJECT

public:
    // Directions of the E, as TumblingE draws them.
    enum Direction { Right = 0, Down = 1, Left = 2, Up = 3 };

    explicit AcuityTestDialog(QWidget *parent = nullptr, RandomSource random = {});

    static const QList<double> &roundScales();
    TumblingE *letter() const { return m_letter; }
    int currentDirection() const { return m_direction; }
    // The direction each answer button stands for, in button order.
    static QList<int> buttonDirections();

    void startRound();

protected:
    void startCurrentRound() override { startRound(); }
    void answerClicked(int button) override;
    QString summary() const override;

private:
    TumblingE *m_letter = nullptr;
    int m_direction = 0;
};
