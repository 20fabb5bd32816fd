#pragma once

#include <QObject>
#include <QPointer>

class InstallerLauncher;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;
class UpdateManager;

// The main window's side of updating: the silent check after start-up and the user's checks, the question
// before downloading, the progress on the Settings page's Updates card, and the hand-over to the installer,
// after which the program quits so the installer can replace it.
class UpdateFlow : public QObject {
    Q_OBJECT

public:
    static constexpr int kFirstCheckDelayMs = 5000;

    // `window` is the parent of this object and of its message boxes.
    UpdateFlow(UpdateManager &manager, InstallerLauncher &installer, QWidget *window);

    // The Updates card's status text, button and progress bar. Until they are set they are simply not updated.
    void setControls(QLabel *status, QPushButton *checkButton, QProgressBar *progress);
    // Arms the silent check, once.
    void scheduleFirstCheck(int delayMs = kFirstCheckDelayMs);
    QTimer *firstCheckTimer() const { return m_firstCheck; }

    bool isInstalling() const { return m_installing; }
    bool isManualCheck() const { return m_manual; }

public slots:
    // Ignored while an update is being installed. Only a manual check reports "no update" and failures.
    void startUpdateCheck(bool manual);
    void handleCheckStarted();
    void handleUpToDate(const QString &version);
    void handleCheckFailed(const QString &message);
    void handleUpdateAvailable(const QString &version, const QString &notes, const QString &downloadUrl);
    void handleUpdateDownloadProgress(qint64 received, qint64 total);
    void handleUpdateDownloadFinished(const QString &path);
    void handleUpdateDownloadFailed(const QString &message);

signals:
    // The installer has the file; the program should quit now.
    void quitRequested();

private:
    void setStatus(const QString &text);
    void setButtonEnabled(bool enabled);
    void endCheck(const QString &manualText);
    void warn(const QString &text);

    UpdateManager &m_manager;
    InstallerLauncher &m_installer;
    QWidget *m_window;
    QPointer<QLabel> m_status;
    QPointer<QPushButton> m_checkButton;
    QPointer<QProgressBar> m_progress;
    QString m_lastStatus;
    bool m_buttonEnabled = true;
    QTimer *m_firstCheck;
    bool m_manual = false;
    bool m_installing = false;
    bool m_asking = false; // the question is on screen; later offers do not ask again
};
