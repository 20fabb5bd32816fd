#pragma once

#include "ui/vision/VisionTest.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class AppState;
class BarChartWidget;
class QLabel;
class QProgressBar;
class QPushButton;

// The home page: protection state, today's screen time and exercises, the eye health score, the filter
// levels, the relax-reminder timing, quick buttons for the vision tests and the 30-day score and 7-day
// screen-time charts. It only shows figures; the buttons ask the main window through signals.
class DashboardPage : public QWidget {
    Q_OBJECT

public:
    explicit DashboardPage(AppState &state, QWidget *parent = nullptr);

    // Rewrites every text and both charts from the settings and the usage figures. `autoPaused` is set while
    // the filter is paused for a full-screen program; `pausedUntil` is valid while the user's pause holds.
    void refreshFromState(bool autoPaused, const QDateTime &pausedUntil = QDateTime());

    QLabel *stateValue() const { return m_stateValue; }
    QLabel *paletteLine() const { return m_paletteLine; }
    QLabel *screenTimeValue() const { return m_screenTime; }
    QLabel *exercisesValue() const { return m_exercises; }
    QLabel *scoreValue() const { return m_score; }
    QLabel *statusText() const { return m_status; }
    QLabel *explanationText() const { return m_explanation; }
    QLabel *relaxTiming() const { return m_relaxTiming; }
    QLabel *modeName() const { return m_modeName; }
    QProgressBar *intensityBar() const { return m_intensity; }
    QProgressBar *dimmingBar() const { return m_dimming; }
    QPushButton *protectionButton() const { return m_protection; }
    QPushButton *adjustSettingsButton() const { return m_adjust; }
    QPushButton *openExercisesButton() const { return m_openExercises; }
    // "Amsler Grid", "Astigmatism Test", "Visual Acuity Test", "Color Vision Test", in that order.
    QList<QPushButton *> visionButtons() const { return m_visionButtons; }
    BarChartWidget *scoreChart() const { return m_scoreChart; }
    BarChartWidget *screenTimeChart() const { return m_screenTimeChart; }

signals:
    void toggleProtectionRequested();
    // The page of the main window's stack to show.
    void pageRequested(int index);
    void visionTestRequested(VisionTest test);

private:
    QWidget *createFilterCard();
    QWidget *createScoreCard();
    QWidget *createReadinessCard();
    QWidget *createRelaxCard();
    QWidget *createQuickActionsCard();
    QWidget *createChartCard(const QString &title, BarChartWidget *&chart, int maximum, bool timeLabels);
    void refreshCharts();

    AppState &m_state;
    QLabel *m_stateValue = nullptr;
    QLabel *m_paletteLine = nullptr;
    QLabel *m_screenTime = nullptr;
    QLabel *m_exercises = nullptr;
    QLabel *m_score = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_explanation = nullptr;
    QLabel *m_relaxTiming = nullptr;
    QLabel *m_modeName = nullptr;
    QProgressBar *m_intensity = nullptr;
    QProgressBar *m_dimming = nullptr;
    QPushButton *m_protection = nullptr;
    QPushButton *m_adjust = nullptr;
    QPushButton *m_openExercises = nullptr;
    QList<QPushButton *> m_visionButtons;
    BarChartWidget *m_scoreChart = nullptr;
    BarChartWidget *m_screenTimeChart = nullptr;
};
