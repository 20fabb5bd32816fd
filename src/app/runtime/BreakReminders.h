#pragma once

#include "ui/breaks/ReminderRequest.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <functional>

class AppState;
class AutoPause;
class QSystemTrayIcon;
class QTimer;
class QWidget;
struct PlatformServices;

// The reminder handlers: the 20-20-20 notice, the relax break (interval or Pomodoro, full screen, simplified
// or none), its idle pause, and the daily exercise reminder. Only one reminder is on screen at a time;
// while one runs, every other handler returns at once. The timers belong to the caller; this class reads
// and restarts the relax timer.
class BreakReminders : public QObject {
    Q_OBJECT

public:
    using DialogRunner = std::function<void(const ReminderRequest &)>;

    BreakReminders(AppState &state, PlatformServices &platform, const AutoPause &autoPause, QTimer *relaxTimer,
                   QObject *parent = nullptr);

    // The window reminder dialogs belong to (the main window).
    void setDialogParent(QWidget *parent);
    // Simplified notices go to the tray as a balloon; without a tray icon they come as a message box.
    void setTrayIcon(QSystemTrayIcon *trayIcon);
    // Seams for tests: how a reminder window is shown, how the system beep sounds, how a picture is drawn.
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }
    void setRandomIndex(std::function<int(int)> pick) { m_randomIndex = std::move(pick); }
    // Asked when the exercise reminder's minute comes: false keeps it back (its owner shows it later).
    void setExerciseGate(std::function<bool()> mayShow) { m_exerciseGate = std::move(mayShow); }

    bool reminderActive() const { return m_reminderActive; }
    bool relaxPreviewActive() const { return m_relaxPreviewActive; }
    bool relaxIdlePaused() const { return m_relaxIdlePaused; }
    qint64 relaxRemainingMs() const { return m_relaxRemainingMs; }
    // The relax timer was resumed with the rest of an idle-paused cycle and has not fired since.
    bool relaxResumePending() const { return m_relaxResumedWithRemainder; }
    QDate lastExerciseReminderDate() const { return m_lastExerciseReminderDate; }

    // The relax timer runs the rest of an idle-paused cycle, and that cycle is still the one the settings ask
    // for: arming leaves it alone.
    bool keepsResumedRest() const;
    // The relax timer was stopped or started afresh: a rest it ran is over.
    void forgetResumedRest() { m_relaxResumedWithRemainder = false; }
    // Ends an idle pause without resuming its rest (the idle pause was switched off).
    void leaveIdlePause();

    // The fixed wallpaper, or a random picture from the wallpaper folder when that is switched on.
    QString pickWallpaper() const;

signals:
    // The timers should be armed again from the settings (an idle pause ended without a rest to resume).
    void rearmRequested();

public slots:
    void showBreakReminder();
    void showRelaxReminder();
    void previewRelaxReminder();
    void checkExerciseReminder();
    void showExerciseReminder();
    void updateRelaxIdlePauseState();

private:
    void runDialog(const ReminderRequest &request);
    void showSimplifiedNotice(const QString &title, const QString &message);
    void restartRelaxCycle(bool pomodoroOnly);
    void restoreRelaxInterval();

    AppState &m_state;
    PlatformServices &m_platform;
    const AutoPause &m_autoPause;
    QPointer<QTimer> m_relaxTimer;
    QPointer<QWidget> m_dialogParent;
    QPointer<QSystemTrayIcon> m_trayIcon;
    DialogRunner m_runDialog;
    std::function<void()> m_beep;
    std::function<int(int)> m_randomIndex;
    std::function<bool()> m_exerciseGate;

    bool m_reminderActive = false;
    bool m_relaxPreviewActive = false;
    bool m_relaxIdlePaused = false;
    qint64 m_relaxRemainingMs = 0;
    bool m_relaxResumedWithRemainder = false;
    int m_pausedCycleMs = 0; // the relax cycle the idle pause interrupted
    QDate m_lastExerciseReminderDate;
};
