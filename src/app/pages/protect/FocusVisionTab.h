#pragma once

#include "ui/vision/VisionTest.h"

#include <QList>
#include <QWidget>

class QPushButton;

// The "Focus & Vision" tab of the Protect page. Its "Eye Testing" card opens the four vision self-tests
// through visionTestRequested(); the place left of it is kept for the reading band's card.
class FocusVisionTab : public QWidget {
    Q_OBJECT

public:
    explicit FocusVisionTab(QWidget *parent = nullptr);

    // "Open Amsler Grid", "Open Astigmatism Test", "Open Visual Acuity Test", "Open Color Vision Test".
    QList<QPushButton *> visionButtons() const { return m_visionButtons; }

signals:
    void visionTestRequested(VisionTest test);

private:
    QWidget *createEyeTestingCard();

    QList<QPushButton *> m_visionButtons;
};
