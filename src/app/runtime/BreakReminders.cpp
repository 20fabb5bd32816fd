/*
 * Shows the break, relax and exercise reminders through one dialog runner, with m_reminderActive
 * set around each so that a reminder starting while another is open returns at once. The relax
 * path also holds the keep-awake, picks a wallpaper and afterwards restarts the caller's relax
 * timer. The idle pause stops that timer after the configured idle minutes and keeps its remaining
 * time and cycle length. On return it resumes the remainder when the cycle is unchanged, or asks
 * for a re-arm; restoreRelaxInterval then puts the full cycle back.
 */
#include "app/runtime/BreakReminders.h"

#include "app/runtime/RelaxInterval.h"
#include "platform/PlatformServices.h"
#include "state/AppState.h"
#include "state/AutoPause.h"
#include "state/Clock.h"
#include "ui/breaks/ReminderDialog.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

constexpr int kNoticeBalloonMs = 5000;
// Shown by the desktop in its list of what keeps the screen awake; translated where it is handed over.
const char *const kKeepAwakeReason = QT_TRANSLATE_NOOP("BreakReminders", "Eye break in progress");

} // namespace

BreakReminders::BreakReminders(AppState &state, PlatformServices &platform, const AutoPause &autoPause,
                               QTimer *relaxTimer, QObject *parent)
    : QObject(parent), m_state(state), m_platform(platform), m_autoPause(autoPause), m_relaxTimer(relaxTimer),
      m_beep([] { QApplication::beep(); }),
      m_randomIndex([](int count) { return static_cast<int>(QRandomGenerator::global()->bounded(count)); })
{
    // The default runner is modal: exec() returns only when the dialog closes, which is what lets
    // each caller clear m_reminderActive right after runDialog.
    m_runDialog = [this](const ReminderRequest &request) {
        ReminderDialog dialog(request, &m_platform, m_dialogParent);
        dialog.exec();
    };
    if (m_relaxTimer) {
        connect(m_relaxTimer, &QTimer::timeout, this, &BreakReminders::restoreRelaxInterval);
    }
}

void BreakReminders::setDialogParent(QWidget *parent)
{
    m_dialogParent = parent;
}

void BreakReminders::setTrayIcon(QSystemTrayIcon *trayIcon)
{
    m_trayIcon = trayIcon;
}

void BreakReminders::runDialog(const ReminderRequest &request)
{
    m_runDialog(request);
}

void BreakReminders::showBreakReminder()
{
    // A second reminder while one is open is dropped, not queued.
    if (m_reminderActive || !m_state.breakReminderEnabled()) {
        return;
    }
    m_reminderActive = true;
    m_beep();
    ReminderRequest request;
    request.title = tr("20-20-20 Break");
    request.message = tr("Look at something 20 feet away for 20 seconds. This is the live desktop "
                         "reminder linked to your Protect settings.");
    request.countdownSeconds = 20;
    request.fadeIn = true;
    runDialog(request);
    m_reminderActive = false;
}

QString BreakReminders::pickWallpaper() const
{
    QString wallpaper = m_state.relaxWallpaperPath();
    const QString folder = m_state.relaxWallpaperFolder();
    // The fixed path is returned as it is, empty or not, unless random pictures are on and a
    // folder is set.
    if (!m_state.relaxRandomWallpaperEnabled() || folder.isEmpty()) {
        return wallpaper;
    }
    const QDir dir(folder);
    const QFileInfoList pictures =
        dir.entryInfoList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
                           QStringLiteral("*.bmp"), QStringLiteral("*.gif")},
                          QDir::Files, QDir::Unsorted);
    if (!pictures.isEmpty()) {
        // The index comes from the injected picker, by default uniform in [0, count): with three
        // pictures it is 0, 1 or 2.
        wallpaper = pictures.at(m_randomIndex(static_cast<int>(pictures.size()))).absoluteFilePath();
    }
    return wallpaper;
}

void BreakReminders::showRelaxReminder()
{
    if (m_reminderActive || !m_state.relaxEyesReminderEnabled() ||
        m_state.relaxNotificationMode() == QLatin1String("none")) {
        return;
    }
    m_reminderActive = true;
    m_beep();

    KeepAwake *keepAwake = m_platform.keepAwake.get();
    if (keepAwake) {
        if (m_state.relaxKeepScreenOnEnabled()) {
            keepAwake->inhibit(tr(kKeepAwakeReason));
        } else {
            keepAwake->release();
        }
    }

    ReminderRequest request;
    if (m_state.pomodoroEnabled()) {
        request.title = tr("Pomodoro Break");
        // Pomodoro rest is set in minutes: 5 minutes becomes a 300-second countdown.
        request.countdownSeconds = m_state.pomodoroRestMinutes() * 60;
        request.message = tr("Work session complete. Rest for %1 minutes before the next focus block.")
                              .arg(m_state.pomodoroRestMinutes());
    } else {
        request.title = tr("Relax Eyes");
        request.countdownSeconds = m_state.relaxDurationSeconds();
        // Whole minutes for the text, at least one: 90 seconds gives 1.5, rounded to 2; 20 seconds
        // gives 0, raised to 1.
        const int minutes = qMax(1, qRound(m_state.relaxDurationSeconds() / 60.0));
        request.message =
            tr("Pause and relax for %1 minutes. Blink slowly, soften your focus, and let your eyes reset.")
                .arg(minutes);
    }
    request.wallpaperPath = pickWallpaper();

    // A simplified notice does not block, so the keep-awake is released and the flag cleared at
    // once; only a Pomodoro cycle is restarted, while the plain interval timer keeps running.
    if (m_state.relaxNotificationMode() == QLatin1String("simplified")) {
        showSimplifiedNotice(request.title, request.message);
        if (keepAwake) {
            keepAwake->release();
        }
        m_reminderActive = false;
        restartRelaxCycle(true);
        return;
    }

    // Read before the dialog, since previewRelaxReminder clears its flag only after this call
    // returns.
    const bool previewing = m_relaxPreviewActive;
    request.fullScreen = true;
    request.transparencyPercent = m_state.relaxTransparencyPercent();
    request.fadeIn = m_state.relaxFadeEnabled();
    request.lockAtEnd = m_state.relaxLockAtEnd();
    // A password is asked for only when it is switched on and a hash is stored.
    request.passwordRequired = m_state.relaxPasswordEnabled() && !m_state.relaxPasswordHash().isEmpty();
    request.snoozeLimit = m_state.relaxDelayLimit();
    request.alertSoundPath = m_state.relaxAlertSoundPath();
    request.musicPath = m_state.relaxMusicPath();
    request.passwordCheck = [this](const QString &candidate) { return m_state.verifyRelaxPassword(candidate); };
    // A preview is not enforced and, below, does not restart the relax cycle.
    request.enforced = !previewing;
    request.resumeAllowed = m_state.relaxAllowResumeEnabled();
    runDialog(request);

    if (keepAwake) {
        keepAwake->release();
    }
    m_reminderActive = false;
    if (!previewing) {
        restartRelaxCycle(false);
    }
}

void BreakReminders::showSimplifiedNotice(const QString &title, const QString &message)
{
    if (m_trayIcon) {
        m_trayIcon->showMessage(title, message, QSystemTrayIcon::Information, kNoticeBalloonMs);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, message, QMessageBox::Ok, m_dialogParent);
    box.exec();
}

void BreakReminders::restartRelaxCycle(bool pomodoroOnly)
{
    // A stopped timer is left stopped.
    if (!m_relaxTimer || !m_relaxTimer->isActive()) {
        return;
    }
    if (pomodoroOnly && !m_state.pomodoroEnabled()) {
        return; // the plain interval timer simply continues its cycle
    }
    m_relaxResumedWithRemainder = false;
    m_relaxTimer->start(RelaxInterval::milliseconds(m_state));
}

void BreakReminders::restoreRelaxInterval()
{
    // A timer resumed with the remainder of an idle-paused cycle fires once after that remainder;
    // from then on it runs full cycles again.
    if (m_relaxResumedWithRemainder && m_relaxTimer) {
        m_relaxResumedWithRemainder = false;
        if (m_relaxTimer->isActive()) {
            // Changing the interval of a running QTimer restarts it, so the next cycle runs its
            // full length from now.
            m_relaxTimer->setInterval(RelaxInterval::milliseconds(m_state));
        }
    }
}

void BreakReminders::previewRelaxReminder()
{
    m_relaxPreviewActive = true;
    showRelaxReminder();
    m_relaxPreviewActive = false;
}

void BreakReminders::checkExerciseReminder()
{
    if (!m_state.exerciseReminderEnabled()) {
        return;
    }
    const QDateTime now = m_state.clock().now();
    const QTime at = m_state.exerciseReminderTime();
    // Fires at most once per calendar day, during the matching minute: with 07:30 set, any check
    // from 07:30:00 to 07:30:59 qualifies.
    if (now.date() != m_lastExerciseReminderDate && now.time().hour() == at.hour() &&
        now.time().minute() == at.minute()) {
        // Marked before showing: if another reminder is on screen, today's exercise reminder is skipped.
        m_lastExerciseReminderDate = now.date();
        // Without a gate the reminder always shows; a gate returning false still leaves today
        // marked as done.
        if (!m_exerciseGate || m_exerciseGate()) {
            showExerciseReminder();
        }
    }
}

void BreakReminders::showExerciseReminder()
{
    if (m_reminderActive) {
        return;
    }
    m_reminderActive = true;
    m_beep();
    ReminderRequest request;
    request.title = tr("Exercise Reminder");
    request.message =
        tr("It is time for an eye exercise session. Open the Exercises page and run one of the guided timers.");
    request.fadeIn = true;
    runDialog(request);
    m_reminderActive = false;
}

bool BreakReminders::keepsResumedRest() const
{
    // The rest is kept only while the settings still give the cycle the idle pause interrupted; a
    // changed cycle needs a re-arm.
    return m_relaxResumedWithRemainder && m_relaxTimer && m_relaxTimer->isActive() &&
           RelaxInterval::milliseconds(m_state) == m_pausedCycleMs;
}

void BreakReminders::leaveIdlePause()
{
    m_relaxIdlePaused = false;
    m_relaxRemainingMs = 0;
}

void BreakReminders::updateRelaxIdlePauseState()
{
    // Zero or less switches the idle pause off; a pause in progress ends and the timers are
    // re-armed instead of resumed.
    const int minutes = m_state.relaxPauseOnIdleMinutes();
    if (minutes <= 0) {
        if (m_relaxIdlePaused) {
            leaveIdlePause();
            emit rearmRequested();
        }
        return;
    }

    const IdleTimeSource *idleSource = m_platform.idleTime.get();
    // Without an idle source, or when it reports nothing, idle time counts as zero, so the pause
    // never starts.
    const qint64 idleMs = idleSource ? idleSource->idleMilliseconds().value_or(0) : 0;
    if (idleMs >= qint64(minutes) * 60000) {
        if (m_relaxIdlePaused) {
            return;
        }
        m_relaxIdlePaused = true;
        m_relaxResumedWithRemainder = false;
        m_pausedCycleMs = RelaxInterval::milliseconds(m_state);
        if (m_relaxTimer && m_relaxTimer->isActive()) {
            // remainingTime() is the milliseconds left until the next timeout; with an inactive
            // timer the remainder stays zero, which later means a re-arm.
            m_relaxRemainingMs = m_relaxTimer->remainingTime();
            m_relaxTimer->stop();
        }
        return;
    }

    if (!m_relaxIdlePaused) {
        return;
    }
    m_relaxIdlePaused = false;
    // Coming back while protection is off, auto-paused or the relax reminder is off resumes
    // nothing, and the remainder is dropped below.
    if (m_state.protectionEnabled() && !m_autoPause.isPaused() && m_state.relaxEyesReminderEnabled()) {
        // The rest belongs to the cycle that was interrupted; a cycle changed meanwhile starts afresh.
        if (m_relaxRemainingMs > 0 && m_relaxTimer && RelaxInterval::milliseconds(m_state) == m_pausedCycleMs) {
            m_relaxTimer->start(static_cast<int>(m_relaxRemainingMs));
            m_relaxResumedWithRemainder = true;
        } else {
            emit rearmRequested();
        }
    }
    m_relaxRemainingMs = 0;
}
