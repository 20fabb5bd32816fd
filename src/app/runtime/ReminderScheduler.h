#pragma once

#include <QDate>
#include <QObject>

class AppState;
class AutoPause;
class BreakReminders;
class QTimer;
class ReminderHold;
struct PlatformServices;

// Owns the break, relax and exercise timers and keeps them armed according to the settings and the auto
// pause. A timer that already runs with the right interval is left alone so its countdown is never restarted
// by an unrelated change. The timers lead straight to the reminders of its BreakReminders.
class ReminderScheduler : public QObject {
    Q_OBJECT

public:
    static constexpr int kBreakIntervalMs = 20 * 60 * 1000;
    static constexpr int kExerciseCheckMs = 30 * 1000;

    ReminderScheduler(AppState &state, PlatformServices &platform, const AutoPause &autoPause,
                      QObject *parent = nullptr);
    // Reminders without system services (no keep-awake, lock or keyboard grab).
    ReminderScheduler(AppState &state, const AutoPause &autoPause, QObject *parent = nullptr);

    QTimer *breakTimer() const { return m_breakTimer; }
    QTimer *relaxTimer() const { return m_relaxTimer; }
    QTimer *exerciseTimer() const { return m_exerciseTimer; }
    BreakReminders *handlers() const { return m_handlers; }
    ReminderHold *hold() const { return m_hold; }

    // Milliseconds until the next 20-20-20 or relax break falls due, or -1 when none is counting down.
    qint64 nextBreakInMs() const;

    // Arming never shows a reminder before the event loop runs: the exercise check that arming makes waits for
    // it. Called while the program starts, so that no modal reminder opens inside its construction.
    void deferChecksToEventLoop();

public slots:
    // Arms or stops the timers for the current settings; protection off or the auto pause stop the break
    // timers. With the exercise reminder on, every call also checks whether its minute has come.
    void applyTimers();

private:
    void stopRelaxTimer();
    void breakDue();
    void relaxDue();
    bool exerciseMayShow();
    void showReleased();
    bool showWaitingRelax();
    void showWaitingBreak(bool coveredByRelax);
    void showWaitingExercise();

    AppState &m_state;
    const AutoPause &m_autoPause;
    QTimer *m_breakTimer;
    QTimer *m_relaxTimer;
    QTimer *m_exerciseTimer;
    BreakReminders *m_handlers;
    ReminderHold *m_hold;
    bool m_checksDeferred = false;
    QDate m_exerciseOwedOn; // its minute came on this day during the user's pause: it comes when the pause ends
};
