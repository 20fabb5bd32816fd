/*
 * Shows a break reminder: a card with a title, a message and a one-second countdown, in a window
 * or full screen over a wallpaper or a dark veil, with optional music, fade-in, snoozes and a
 * break password. A reminder is blocking when its countdown is at least one second and it is
 * enforced; its BreakEnforcer holds the computer from construction until done() or the destructor
 * releases it. When the countdown runs out, the break clears m_blocking, rejects any open password
 * prompt or warning, accepts, and only then locks the workstation if asked. done() is the single
 * end point, and m_ended keeps a late answer from a nested prompt from ending the break twice.
 */
#include "ui/breaks/ReminderDialog.h"

#include "platform/BreakSound.h"
#include "platform/PlatformServices.h"
#include "platform/UnavailableServices.h"
#include "ui/breaks/BreakEnforcer.h"
#include "ui/breaks/ScreenCover.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/UiBuilders.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kCountdownIntervalMs = 1000;
constexpr int kFadeDurationMs = 300;
// A snooze adds this to the seconds still remaining, not to the original length.
constexpr int kSnoozeSeconds = 60;

QLabel *centeredLabel(const QString &text, const QString &objectName)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// An empty path, or a file that cannot be read, gives a null pixmap, which paintEvent treats as no
// wallpaper. Auto-transform applies the image's stored orientation.
QPixmap loadPicture(const QString &path)
{
    if (path.isEmpty()) {
        return {};
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QString formatBreakCountdown(int seconds)
{
    // Negative values count as zero, and minutes are not capped: 125 gives "2:05", -3 gives
    // "0:00", 3600 gives "60:00".
    const int s = qMax(0, seconds);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

qreal ReminderDialog::opacityForTransparency(int transparencyPercent)
{
    // For example, 30 % gives 0.7. 80 % would give 0.2, which is raised to the 0.35 floor.
    // Out-of-range values are clamped first, so -10 gives 1.0.
    const int t = qBound(0, transparencyPercent, 100);
    return qBound(0.35, 1.0 - t / 100.0, 1.0);
}

BreakSound *ReminderDialog::systemSound(PlatformServices *platform)
{
    // A single silent fallback, shared by every dialog whose platform has no sound service.
    static Unavailable::Sound silence;
    return platform && platform->sound ? platform->sound.get() : &silence;
}

bool ReminderDialog::canBlend(const PlatformServices *platform)
{
    // No platform, or no stacking service, counts as able to blend.
    return !platform || !platform->stacking || platform->stacking->canBlendWindows();
}

int ReminderDialog::blockingDialogCount()
{
    return BreakEnforcer::holdingCount();
}

ReminderDialog::ReminderDialog(const ReminderRequest &request, PlatformServices *platform, QWidget *parent,
                               BreakSound *sound)
    : QDialog(parent), m_platform(platform), m_sound(sound ? sound : systemSound(platform)),
      m_passwordCheck(request.passwordCheck), m_countdownTimer(new QTimer(this)),
      m_alertSoundPath(request.alertSoundPath),
      m_opacity(canBlend(platform) ? opacityForTransparency(request.transparencyPercent) : 1.0),
      m_countdownSeconds(request.countdownSeconds), m_remainingSeconds(request.countdownSeconds),
      m_snoozesLeft(request.snoozeLimit), m_blocking(request.countdownSeconds >= 1 && request.enforced),
      m_resumeAllowed(request.resumeAllowed), m_lockAtEnd(request.lockAtEnd),
      m_passwordRequired(request.passwordRequired)
{
    // A blocking break is always full screen.
    m_fullScreen = request.fullScreen || m_blocking;
    // The enforcer is created every time but holds only for a blocking break. It is a child of
    // this dialog.
    m_enforcer = new BreakEnforcer(this, platform, m_opacity);
    setModal(true);
    setWindowTitle(request.title);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    if (m_fullScreen) {
        setWindowFlag(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        QScreen *primary = QGuiApplication::primaryScreen();
        if (primary && !primary->geometry().isNull()) {
            setScreen(primary);
            setGeometry(primary->geometry());
            // Full-screen state also lifts the window above panels and docks.
            setWindowState(Qt::WindowFullScreen);
        } else {
            // With no usable primary screen, the frameless window falls back to a fixed size.
            resize(900, 560);
        }
    } else {
        resize(560, 360);
    }
    setWindowOpacity(m_opacity);
    m_wallpaper = loadPicture(request.wallpaperPath);

    buildLayout(request.title, request.message);

    m_countdownTimer->setInterval(kCountdownIntervalMs);
    connect(m_countdownTimer, &QTimer::timeout, this, &ReminderDialog::countdownTick);

    if (m_blocking) {
        // Holding starts before the window shows; the keyboard follows from the reassert() that
        // showEvent queues.
        m_enforcer->hold();
    }
    // Without a countdown no timer runs, the label reads "Ready" and the button "Got It".
    if (m_countdownSeconds >= 1) {
        m_countdownTimer->start();
    }
    if (!request.musicPath.isEmpty()) {
        m_sound->startMusic(request.musicPath);
    }
    // Where windows are not blended the window cannot be translucent, and fading it would do nothing but ask the
    // windowing system for what it lacks at every step.
    if (request.fadeIn && canBlend(platform)) {
        // The window starts invisible and animates from 0 to m_opacity once control returns to the
        // event loop.
        setWindowOpacity(0.0);
        QTimer::singleShot(0, this, &ReminderDialog::startFadeIn);
    }
}

ReminderDialog::~ReminderDialog()
{
    // Also releases when done() never ran; release() does nothing when not holding.
    m_sound->stopMusic();
    m_enforcer->release();
}

QList<ScreenCover *> ReminderDialog::covers() const
{
    return m_enforcer->covers();
}

void ReminderDialog::buildLayout(const QString &title, const QString &message)
{
    auto *outer = new QVBoxLayout(this);
    const int margin = m_fullScreen ? 40 : 24;
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(0);

    auto *card = new GlassCard;
    card->setStrong(true);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(14);
    outer->addWidget(card, 0, Qt::AlignCenter);

    layout->addWidget(centeredLabel(title, QStringLiteral("PageTitle")));
    layout->addWidget(centeredLabel(message, QStringLiteral("MutedText")));
    layout->addSpacing(6);
    m_countdownLabel = centeredLabel(QString(), QStringLiteral("MetricValue"));
    layout->addWidget(m_countdownLabel);
    refreshCountdownLabel();

    m_primaryButton =
        makeButton(m_countdownSeconds >= 1 ? tr("Resume Work") : tr("Got It"), QStringLiteral("PrimaryAction"));
    connect(m_primaryButton, &QPushButton::clicked, this, &ReminderDialog::primaryClicked);
    m_snoozeButton = makeButton(tr("Snooze 1 min (%1 left)").arg(m_snoozesLeft), QStringLiteral("SecondaryAction"));
    connect(m_snoozeButton, &QPushButton::clicked, this, &ReminderDialog::snooze);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // A blocking break never lays out the snooze button, and lays out the primary button only when
    // resuming is allowed.
    if (m_blocking) {
        layout->addSpacing(4);
        layout->addWidget(centeredLabel(blockingNote(), QStringLiteral("MutedText")));
        if (m_resumeAllowed) {
            layout->addSpacing(8);
            row->addWidget(m_primaryButton);
        }
    } else {
        row->setSpacing(12);
        if (m_snoozesLeft > 0) {
            row->addWidget(m_snoozeButton);
        }
        row->addWidget(m_primaryButton);
    }
    row->addStretch(1);
    layout->addLayout(row);

    // Buttons left out of the layout belong to no row; keep them as hidden children.
    for (QPushButton *button : {m_primaryButton, m_snoozeButton}) {
        if (!button->parent()) {
            button->setParent(this);
            button->hide();
        }
    }
    m_snoozeButton->setVisible(m_snoozesLeft >= 1 && !m_blocking);
}

QString ReminderDialog::blockingNote() const
{
    if (passwordGuarded()) {
        return m_resumeAllowed ? tr("The computer is blocked until the break ends. Use the button and "
                                    "enter your break password to resume work.")
                               : tr("The computer is blocked until the break ends. Press Esc and enter "
                                    "your break password to end it early.");
    }
    if (m_resumeAllowed) {
        return tr("The computer is blocked until the break ends. Use the button to resume work early.");
    }
    return tr("The computer is blocked until the break ends.");
}

void ReminderDialog::primaryClicked()
{
    // With a password guard, a cancelled prompt or a wrong password keeps the dialog open.
    if (passwordGuarded() && !promptPassword()) {
        return;
    }
    accept();
}

void ReminderDialog::snooze()
{
    // The count cannot go below zero, and the button hides when the last snooze is used.
    if (m_snoozesLeft <= 0) {
        return;
    }
    --m_snoozesLeft;
    m_snoozeButton->setText(tr("Snooze 1 min (%1 left)").arg(m_snoozesLeft));
    if (m_snoozesLeft == 0) {
        m_snoozeButton->hide();
    }
    // For example, 30 seconds remaining become 90.
    m_remainingSeconds += kSnoozeSeconds;
    refreshCountdownLabel();
}

void ReminderDialog::refreshCountdownLabel()
{
    m_countdownLabel->setText(m_countdownSeconds >= 1 ? formatBreakCountdown(m_remainingSeconds) : tr("Ready"));
}

void ReminderDialog::countdownTick()
{
    // The break ends on the tick after the label shows zero. A 3-second countdown shows 0:03,
    // 0:02, 0:01, 0:00 and closes on the fourth tick.
    if (m_remainingSeconds <= 0) {
        m_countdownTimer->stop();
        if (!m_alertSoundPath.isEmpty()) {
            m_sound->playAlert(m_alertSoundPath);
        }
        // Cleared first, so that nothing refuses the final close.
        m_blocking = false;
        closePrompts();
        // accept() goes through done(), which releases the enforcer.
        accept();
        // Only now that the keyboard, the covers and the prompts are given back: screen lockers grab the
        // keyboard themselves and refuse while another client holds it.
        if (m_lockAtEnd && m_platform && m_platform->workstationLock) {
            m_platform->workstationLock->lock({});
        }
        return;
    }
    --m_remainingSeconds;
    refreshCountdownLabel();
}

void ReminderDialog::startFadeIn()
{
    // The animation is parented to the dialog and deletes itself when it stops.
    auto *animation = new QPropertyAnimation(this, "windowOpacity", this);
    animation->setDuration(kFadeDurationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(m_opacity);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ReminderDialog::promptPassword()
{
    // The prompt lives on the stack; m_prompt points to it so closePrompts() can reject it while
    // its exec runs.
    QInputDialog prompt(this);
    prompt.setWindowFlag(Qt::WindowStaysOnTopHint);
    prompt.setWindowTitle(tr("Password required"));
    prompt.setInputMode(QInputDialog::TextInput);
    prompt.setLabelText(tr("Enter the break password:"));
    prompt.setTextEchoMode(QLineEdit::Password);
    prompt.setTextValue(QString());
    m_prompt = &prompt;
    const bool entered = prompt.exec() == QDialog::Accepted;
    // A password entered after the countdown has ended is ignored.
    if (!entered || m_ended) {
        return false; // cancelled, or the break ended while the prompt was open
    }
    // With no check function, every password counts as wrong.
    if (m_passwordCheck && m_passwordCheck(prompt.textValue())) {
        return true;
    }
    QMessageBox warning(QMessageBox::Warning, QStringLiteral("Glarewell"), tr("Incorrect password."), QMessageBox::Ok,
                        this);
    warning.setWindowFlag(Qt::WindowStaysOnTopHint);
    m_warning = &warning;
    warning.exec();
    return false;
}

void ReminderDialog::closePrompts()
{
    // Rejecting them lets their nested event loops return before the break itself closes.
    for (QDialog *open : {static_cast<QDialog *>(m_warning.data()), static_cast<QDialog *>(m_prompt.data())}) {
        if (open) {
            QMetaObject::invokeMethod(open, &QDialog::reject);
        }
    }
}

void ReminderDialog::keyPressEvent(QKeyEvent *event)
{
    const bool escape = event->key() == Qt::Key_Escape;
    // Not blocking, or resuming allowed: Esc ends the break, after the password if one guards it.
    // This replaces QDialog's own Esc handling; other keys go to QDialog.
    if (!m_blocking || m_resumeAllowed) {
        if (!escape) {
            QDialog::keyPressEvent(event);
            return;
        }
        if (!passwordGuarded() || promptPassword()) {
            accept();
        }
        return;
    }
    // Blocking, no resume and no password: every key is swallowed, including Esc.
    if (!passwordGuarded()) {
        event->accept(); // nothing ends this break early
        return;
    }
    if (escape) {
        if (promptPassword()) {
            accept();
        }
        return;
    }
    // Blocking with a password: keys other than Esc get QDialog's normal handling.
    QDialog::keyPressEvent(event);
}

void ReminderDialog::closeEvent(QCloseEvent *event)
{
    // A close is allowed when not blocking, when resuming is allowed, or when a password guards
    // the break; a guarded close also needs the right password.
    const bool mayClose = !m_blocking || m_resumeAllowed || passwordGuarded();
    if (!mayClose || (passwordGuarded() && !promptPassword())) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ReminderDialog::paintEvent(QPaintEvent *event)
{
    if (!m_wallpaper.isNull()) {
        // The cache is rebuilt when it is smaller than the window in either dimension. A 1920×1200
        // cache in a 1920×1080 window is kept; a window larger than the cache causes a rescale.
        if (m_scaledWallpaper.isNull() || m_scaledWallpaper.size().boundedTo(size()) != size()) {
            m_scaledWallpaper = m_wallpaper.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Centred: the overflow of the expanded picture is cut off evenly on both sides.
        const QPoint offset((width() - m_scaledWallpaper.width()) / 2, (height() - m_scaledWallpaper.height()) / 2);
        painter.drawPixmap(offset, m_scaledWallpaper);
    } else if (m_fullScreen) {
        // Without a picture the screen is veiled like the covers of the other screens.
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 200));
    }
    QDialog::paintEvent(event);
}

void ReminderDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_blocking) {
        // Deferred so reassert() runs once the window is visible and has a native handle, which
        // the keyboard grab needs.
        QTimer::singleShot(0, m_enforcer, &BreakEnforcer::reassert);
    }
}

void ReminderDialog::done(int result)
{
    if (m_ended) {
        return; // a prompt answered after the break already ended
    }
    m_ended = true;
    m_countdownTimer->stop();
    m_sound->stopMusic();
    // The enforcer lets go before QDialog::done, so the keyboard and covers are back before exec
    // returns.
    m_enforcer->release();
    QDialog::done(result);
}

void ReminderDialog::enforcementTick()
{
    // Forwards one tick to the enforcer; it does nothing when the enforcer is not holding.
    m_enforcer->reassert();
}
