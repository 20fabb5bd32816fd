#pragma once

#include "ui/vision/VisionTest.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class AppState;
class PreferenceBinder;
class QPushButton;

// The "Focus & Vision" tab of the Protect page: the "Focus Read / Blur" card, bound to the focus settings that
// drive the reading band, and the "Eye Testing" card, which opens the four vision self-tests through
// visionTestRequested().
class FocusVisionTab : public QWidget {
    Q_OBJECT

public:
    // Asks for a colour (title, current); an invalid colour when cancelled.
    using ColorChooser = std::function<QColor(const QString &, const QColor &)>;

    explicit FocusVisionTab(AppState &state, QWidget *parent = nullptr);

    void refresh();
    void setColorChooser(ColorChooser chooser) { m_chooseColor = std::move(chooser); }

    // "Open Amsler Grid", "Open Astigmatism Test", "Open Visual Acuity Test", "Open Color Vision Test".
    QList<QPushButton *> visionButtons() const { return m_visionButtons; }
    QPushButton *dimColorButton() const { return m_dimColor; }
    QPushButton *resetButton() const { return m_reset; }

signals:
    void visionTestRequested(VisionTest test);

private:
    QWidget *createFocusCard();
    QWidget *createEyeTestingCard();
    void chooseDimColor();
    void showDimColor();

    AppState &m_state;
    PreferenceBinder *m_binder;
    ColorChooser m_chooseColor;
    QPushButton *m_dimColor = nullptr;
    QPushButton *m_reset = nullptr;
    QList<QPushButton *> m_visionButtons;
};
