#pragma once

#include "ui/vision/VisionQuizDialog.h"

class IshiharaPlate;

// Six colour plates, each hiding a digit; the user picks the number they see from four choices.
class ColorVisionDialog : public VisionQuizDialog {
    Q_OBJECT

public:
    explicit ColorVisionDialog(QWidget *parent = nullptr, RandomSource random = {});

    static const QList<int> &plateNumbers();
    IshiharaPlate *plate() const { return m_plate; }
    int correctNumber() const { return m_correctNumber; }
    // The numbers on the answer buttons, in button order.
    QList<int> options() const { return m_options; }

    void startPlate();

protected:
    void startCurrentRound() override { startPlate(); }
    void answerClicked(int button) override;
    QString summary() const override;

private:
    IshiharaPlate *m_plate = nullptr;
    int m_correctNumber = 0;
    QList<int> m_options;
};
