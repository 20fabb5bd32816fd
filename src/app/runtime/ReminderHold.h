#pragma once

#include <QObject>

class AppState;
class QTimer;
class QuietSignals;

// Reminders that fall due while another program records from a microphone (a call) or the desktop's
// do-not-disturb is on wait, and come a minute after it ends. Each kind waits once: a break that falls due twice
// during a long call comes once. The user's setting switches the hold off, and what waits then comes at once.
class ReminderHold : public QObject {
    Q_OBJECT

public:
    enum class Reminder { Relax, Break, Exercise }; // in the order waiting reminders come
    static constexpr int kReleaseDelayMs = 60 * 1000;

    ReminderHold(const AppState &state, QuietSignals &quiet, QObject *parent = nullptr);

    // Reminders wait now: the setting is on and the desktop is quiet, or was less than a minute ago.
    bool holding() const;
    // Keeps the reminder for later while holding and returns true; returns false when it may come now.
    bool deferIfHolding(Reminder reminder);
    bool isWaiting(Reminder reminder) const;
    // Whether the reminder waited, and it waits no longer.
    bool takeWaiting(Reminder reminder);
    QTimer *releaseTimer() const { return m_releaseTimer; }

public slots:
    // Reads the desktop and the setting again; what waits comes a minute after the quiet ends, or at once when
    // the setting was switched off.
    void reconsider();

signals:
    // What waits may come now: the owner takes each reminder with takeWaiting(). Emitted from the event loop,
    // never inside the caller of reconsider().
    void released();
    // holding() changed.
    void holdingChanged(bool holding);

private:
    bool quietNow() const;
    void release();
    void publish();

    const AppState &m_state;
    QuietSignals &m_quiet;
    QTimer *m_releaseTimer;
    unsigned m_waiting = 0;
    bool m_wasQuiet = false;
    bool m_holding = false;
};
