/*
 * Connects the update manager's signals to the Updates card and the main window. A single-shot
 * timer starts the silent check. m_manual decides whether a check's outcome reaches the status
 * text. m_installing blocks new checks and keeps the button off from the user's yes until the
 * download finishes or fails. m_lastStatus and m_buttonEnabled keep the last state, so controls
 * attached later by setControls show it. A finished download goes to the installer, and on a
 * successful launch the flow emits quitRequested.
 */
#include "app/runtime/UpdateFlow.h"

#include "platform/InstallerLauncher.h"
#include "update/UpdateManager.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

UpdateFlow::UpdateFlow(UpdateManager &manager, InstallerLauncher &installer, QWidget *window)
    : QObject(window), m_manager(manager), m_installer(installer), m_window(window), m_firstCheck(new QTimer(this))
{
    // The manager gets the launcher's staging folder before any check or download can run.
    m_manager.setInstallerFolder(m_installer.stagingFolder());
    m_firstCheck->setSingleShot(true);
    // A timer-started check passes false, so "up to date" and failures leave the status text
    // unchanged.
    connect(m_firstCheck, &QTimer::timeout, this, [this] { startUpdateCheck(false); });
    connect(&m_manager, &UpdateManager::checkStarted, this, &UpdateFlow::handleCheckStarted);
    connect(&m_manager, &UpdateManager::upToDate, this, &UpdateFlow::handleUpToDate);
    connect(&m_manager, &UpdateManager::checkFailed, this, &UpdateFlow::handleCheckFailed);
    connect(&m_manager, &UpdateManager::updateAvailable, this, &UpdateFlow::handleUpdateAvailable);
    connect(&m_manager, &UpdateManager::downloadProgress, this, &UpdateFlow::handleUpdateDownloadProgress);
    connect(&m_manager, &UpdateManager::downloadFinished, this, &UpdateFlow::handleUpdateDownloadFinished);
    connect(&m_manager, &UpdateManager::downloadFailed, this, &UpdateFlow::handleUpdateDownloadFailed);
}

void UpdateFlow::setControls(QLabel *status, QPushButton *checkButton, QProgressBar *progress)
{
    m_status = status;
    m_checkButton = checkButton;
    m_progress = progress;
    // Controls that come later (the page is built when first shown) start from what the flow last said.
    if (m_status && !m_lastStatus.isEmpty()) {
        m_status->setText(m_lastStatus);
    } else if (m_status && !m_manager.isConfigured()) {
        m_status->setText(tr("Current version: %1. This copy has no update server or key, so it does "
                             "not look for updates.")
                              .arg(UpdateManager::currentVersion()));
    }
    if (m_checkButton) {
        // Replays the remembered state; a page built during a download shows the button disabled.
        m_checkButton->setEnabled(m_buttonEnabled);
    }
}

void UpdateFlow::scheduleFirstCheck(int delayMs)
{
    // Calling start again restarts the countdown; the single-shot timer fires once for each start.
    m_firstCheck->start(delayMs);
}

void UpdateFlow::setStatus(const QString &text)
{
    // Stored even when no label is attached yet, so that setControls can replay it.
    m_lastStatus = text;
    if (m_status) {
        m_status->setText(text);
    }
}

void UpdateFlow::setButtonEnabled(bool enabled)
{
    m_buttonEnabled = enabled;
    if (m_checkButton) {
        m_checkButton->setEnabled(enabled);
    }
}

void UpdateFlow::warn(const QString &text)
{
    // Blocks in its own event loop until Ok. Plain text shows a path or server message literally.
    QMessageBox box(QMessageBox::Warning, tr("Update"), text, QMessageBox::Ok, m_window);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void UpdateFlow::startUpdateCheck(bool manual)
{
    // m_manual is left as it was, so the running download's state is untouched.
    if (m_installing) {
        return;
    }
    // The latest call decides whether the outcome is reported; the manager's replies do not carry
    // this flag.
    m_manual = manual;
    if (manual) {
        setStatus(tr("Checking for updates..."));
    }
    m_manager.checkForUpdates();
}

void UpdateFlow::handleCheckStarted()
{
    // A silent check neither disables the button nor shows any text.
    if (m_manual) {
        setButtonEnabled(false);
        setStatus(tr("Checking for updates..."));
    }
}

void UpdateFlow::endCheck(const QString &manualText)
{
    // Copied before clearing, so the flag is reset on every outcome while the text still follows
    // the check that ended.
    const bool wasManual = m_manual;
    m_manual = false;
    // While an update is being installed the button stays off; a check cannot be running then anyway.
    setButtonEnabled(!m_installing);
    if (wasManual) {
        setStatus(manualText);
    }
}

void UpdateFlow::handleUpToDate(const QString &version)
{
    // Shown only after a manual check; a silent check that finds nothing stays quiet.
    endCheck(tr("You already have the latest version (%1).").arg(version));
}

void UpdateFlow::handleCheckFailed(const QString &message)
{
    endCheck(tr("Update check failed: %1").arg(message));
}

void UpdateFlow::handleUpdateAvailable(const QString &version, const QString &notes, const QString &downloadUrl)
{
    Q_UNUSED(downloadUrl)
    m_manual = false;
    setButtonEnabled(!m_installing);
    setStatus(tr("Version %1 is available (you have %2).").arg(version, UpdateManager::currentVersion()));
    // box.exec below runs a nested event loop, so a second offer can arrive while the question is
    // open; it only refreshes the status.
    if (m_installing || m_asking) {
        return;
    }
    QString text = tr("Glarewell %1 is available. You have version %2.").arg(version, UpdateManager::currentVersion());
    if (!notes.isEmpty()) {
        text += QStringLiteral("\n\n%1").arg(notes);
    }
    text += tr("\n\nDownload and install it now? Glarewell will close to finish the update.");
    QMessageBox box(QMessageBox::Question, tr("Update available"), text, QMessageBox::Yes | QMessageBox::No, m_window);
    box.setDefaultButton(QMessageBox::Yes);
    // The notes come from the server: shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    m_asking = true;
    const int answer = box.exec();
    m_asking = false;
    // Re-checked because the nested loop may have let a download start while the box was open.
    if (answer != QMessageBox::Yes || m_installing) {
        return;
    }
    // Set before downloading so that checks are ignored and endCheck keeps the button off.
    m_installing = true;
    setButtonEnabled(false);
    setStatus(tr("Downloading version %1...").arg(version));
    if (m_progress) {
        // The range is reset because an earlier unknown size may have left the bar as a 0..0 busy
        // indicator.
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        m_progress->show();
    }
    m_manager.downloadUpdate();
}

void UpdateFlow::handleUpdateDownloadProgress(qint64 received, qint64 total)
{
    if (!m_progress) {
        return;
    }
    // Zero or a negative total means the size is not known.
    if (total < 1) {
        m_progress->setRange(0, 0); // size unknown: a busy indicator
        return;
    }
    m_progress->setRange(0, 100);
    // The 64-bit product avoids overflow on large files. For example, 512 of 2048 bytes gives
    // 51200 / 2048 = 25. The clamp holds the value in 0..100 if more arrives than was announced.
    m_progress->setValue(static_cast<int>(std::clamp<qint64>(received * 100 / total, 0, 100)));
}

void UpdateFlow::handleUpdateDownloadFinished(const QString &path)
{
    // Cleared before launching, so that after a failed launch the user can check again.
    m_installing = false;
    if (m_progress) {
        m_progress->setRange(0, 100);
        m_progress->setValue(100);
    }
    setStatus(tr("Update downloaded. Starting the installer..."));
    // On success the bar stays at 100 and the button stays off while the program quits.
    if (m_installer.launch(path)) {
        emit quitRequested();
        return;
    }
    if (m_progress) {
        m_progress->hide();
    }
    setButtonEnabled(true);
    setStatus(tr("The installer could not be started automatically."));
    warn(tr("The installer was saved to:\n%1\n\nIt could not be started automatically, so please run it "
            "manually.")
             .arg(path));
}

void UpdateFlow::handleUpdateDownloadFailed(const QString &message)
{
    // The flow returns to idle: the bar is hidden and the button is on again for a retry.
    m_installing = false;
    if (m_progress) {
        m_progress->hide();
    }
    setButtonEnabled(true);
    setStatus(tr("Update failed: %1").arg(message));
    warn(tr("The update could not be downloaded: %1").arg(message));
}
