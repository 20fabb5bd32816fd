#pragma once

#include "state/ExerciseInfo.h"

#include <QDialog>

class AppState;
class QLabel;
class QPushButton;
class QTimer;

// Guides one exercise: shows its steps and runs a seconds countdown with Start, Pause/Resume, Restart and
// Close. Reaching zero counts one completed exercise for today; one dialog counts at most once, however
// often it is restarted.
class ExerciseDialog : public QDialog {
    Q_OBJECT

public:
    ExerciseDialog(const ExerciseInfo &exercise, AppState *state, QWidget *parent = nullptr);

    const ExerciseInfo &exercise() const { return m_exercise; }
    int remainingSeconds() const { return m_remaining; }
    bool isRunning() const { return m_running; }
    bool credited() const { return m_credited; }

    QLabel *countdownLabel() const { return m_countdown; }
    QLabel *hintLabel() const { return m_hint; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *pauseButton() const { return m_pause; }
    QPushButton *restartButton() const { return m_restart; }
    QPushButton *closeButton() const { return m_close; }
    QTimer *timer() const { return m_timer; }

public slots:
    void start();
    void togglePause();
    // The 1 s countdown timer lands here.
    void tick();

private:
    // The running look (countdown, Pause, Restart) or the ready look (Start and the hint).
    void showCountdown(bool shown);
    void showRemaining();

    ExerciseInfo m_exercise;
    AppState *m_state;
    int m_remaining;
    bool m_running = true;
    bool m_credited = false;
    QTimer *m_timer = nullptr;
    QLabel *m_countdown = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_restart = nullptr;
    QPushButton *m_close = nullptr;
};
