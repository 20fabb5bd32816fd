#pragma once

#include "ui/breaks/ReminderRequest.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <functional>

class BreakEnforcer;
class BreakSound;
class QInputDialog;
class QLabel;
class QMessageBox;
class QPushButton;
class QTimer;
class ScreenCover;
struct PlatformServices;

// "m:ss" for a number of seconds; negative counts show as 0:00.
QString formatBreakCountdown(int seconds);

// The one window used for every reminder: the small always-on-top 20-20-20 and exercise notices, and the
// full-screen relax break. A blocking break (an enforced one with a countdown) holds the computer through its
// BreakEnforcer until it ends, and can end early only through "Resume Work" or Esc, behind the break password
// when one is required.
class ReminderDialog : public QDialog {
    Q_OBJECT

public:
    using PasswordCheck = std::function<bool(const QString &)>;

    // `platform` may be null (no system services); `sound` defaults to the process-wide media player.
    ReminderDialog(const ReminderRequest &request, PlatformServices *platform, QWidget *parent = nullptr,
                   BreakSound *sound = nullptr);
    ~ReminderDialog() override;

    // Window opacity for a transparency percentage: never more than 65 % transparent.
    static qreal opacityForTransparency(int transparencyPercent);
    // How many blocking breaks are on screen in this process.
    static int blockingDialogCount();

    bool isBlocking() const { return m_blocking; }
    int remainingSeconds() const { return m_remainingSeconds; }
    int snoozesLeft() const { return m_snoozesLeft; }
    qreal targetOpacity() const { return m_opacity; }
    // Whether the windows of a break may be translucent and fade in: only where the system blends windows.
    static bool canBlend(const PlatformServices *platform);
    QList<ScreenCover *> covers() const;

    // Asks for the break password; true when the typed text passes the check.
    bool promptPassword();

public slots:
    // The 1 s countdown timer lands here; the 400 ms re-assertion of a blocking break in enforcementTick.
    void countdownTick();
    void enforcementTick();
    void snooze();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    // The platform's player; one that plays nothing without a platform.
    static BreakSound *systemSound(PlatformServices *platform);
    bool passwordGuarded() const { return m_passwordRequired && static_cast<bool>(m_passwordCheck); }
    void buildLayout(const QString &title, const QString &message);
    QString blockingNote() const;
    void primaryClicked();
    void refreshCountdownLabel();
    void startFadeIn();
    void closePrompts();

    PlatformServices *m_platform;
    BreakSound *m_sound;
    PasswordCheck m_passwordCheck;
    BreakEnforcer *m_enforcer;
    QLabel *m_countdownLabel = nullptr;
    QPushButton *m_primaryButton = nullptr;
    QPushButton *m_snoozeButton = nullptr;
    QTimer *m_countdownTimer;
    QPointer<QInputDialog> m_prompt;
    QPointer<QMessageBox> m_warning;
    QPixmap m_wallpaper;
    QPixmap m_scaledWallpaper;
    QString m_alertSoundPath;
    qreal m_opacity;
    int m_countdownSeconds;
    int m_remainingSeconds;
    int m_snoozesLeft;
    bool m_fullScreen;
    bool m_blocking;
    bool m_ended = false;
    bool m_resumeAllowed;
    bool m_lockAtEnd;
    bool m_passwordRequired;
};
