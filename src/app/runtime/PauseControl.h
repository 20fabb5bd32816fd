#pragma once

#include <QDateTime>
#include <QObject>

class AppState;
class AutoPause;
class Clock;
class QTimer;

// Keeps the user's pause (asked for from the tray or a shortcut) in force until its stored end: it holds the
// filter and every reminder through the shared pause, survives a restart because the end is stored, and ends by
// itself. The end is checked at least once a minute, so a suspend or a clock change cannot stretch a pause.
class PauseControl : public QObject {
    Q_OBJECT

public:
    static constexpr int kLongestWaitMs = 60 * 1000;

    PauseControl(AppState &state, AutoPause &pause, Clock &clock, QObject *parent = nullptr);

    // The end of the pause in force, or an invalid time when none holds.
    QDateTime pausedUntil() const { return m_end; }

    QTimer *timer() const { return m_timer; }

public slots:
    // Reads the stored end against the clock: starts, keeps or ends the pause. A stored end that has passed is
    // removed from the store, from the event loop (never inside the change that reached this).
    void apply();

private:
    AppState &m_state;
    AutoPause &m_pause;
    Clock &m_clock;
    QTimer *m_timer;
    QDateTime m_end;
    bool m_clearQueued = false;
};
