#include "app/pages/protect/RemindersTab.h"

#include "state/AppState.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/PreferenceBinder.h"
#include "ui/widgets/UiBuilders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

RemindersTab::RemindersTab(AppState &state, const DesktopWording &wording, QWidget *parent)
    : QWidget(parent), m_state(state), m_wording(wording), m_binder(new PreferenceBinder(state, this))
{
    m_chooseFile = [this](const QString &title, const QString &filter) {
        return QFileDialog::getOpenFileName(this, title, QString(), filter);
    };
    m_chooseFolder = [this](const QString &title) { return QFileDialog::getExistingDirectory(this, title); };

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(18);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(buildRelaxCard(), 0, 0, 1, 2);
    grid->addWidget(buildNotificationsCard(), 1, 0);
    grid->addWidget(buildMiniWindowCard(), 1, 1);
    grid->setRowStretch(2, 1);
    refresh();
}

void RemindersTab::refresh()
{
    m_binder->refresh();
}

QCheckBox *RemindersTab::addCheck(QLayout *layout, const QString &text, const Preference<bool> &preference)
{
    auto *check = new QCheckBox(text);
    layout->addWidget(check);
    return m_binder->check(check, preference);
}

template <typename T>
void RemindersTab::addChoice(QVBoxLayout *layout, const QString &label, const QStringList &texts,
                             const QList<T> &values, const Preference<T> &preference,
                             std::function<QString(const std::common_type_t<T> &)> describe)
{
    auto *combo = new QComboBox;
    addLabelledRow(layout, label, combo);
    m_binder->choice(combo, preference, texts, values, std::move(describe));
}

void RemindersTab::addSpin(QVBoxLayout *layout, const QString &label, const QString &suffix,
                           const Preference<int> &preference, std::optional<IntRange> range)
{
    auto *spin = new QSpinBox;
    spin->setSuffix(suffix);
    addLabelledRow(layout, label, spin);
    m_binder->spin(spin, preference, range);
}

void RemindersTab::addSlider(QVBoxLayout *layout, const QString &label, const Preference<int> &preference)
{
    const LabelledSlider row = addLabelledSlider(layout, label);
    m_binder->slider(row.slider, preference, row.value, QStringLiteral("%1%"));
}

void RemindersTab::addFileRow(QVBoxLayout *layout, const QString &label, const QString &filter,
                              const Preference<QString> &preference)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("FieldInput"));
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    auto *select = makeButton(QStringLiteral("Select"), QStringLiteral("SecondaryAction"));
    select->setAccessibleName(label + QStringLiteral(" select"));
    row->addWidget(edit, 1);
    row->addWidget(select);
    layout->addLayout(row);
    m_binder->path(edit, preference);
    connect(select, &QPushButton::clicked, this, [this, edit, label, filter] {
        const QString chosen = m_chooseFile(label, filter);
        if (!chosen.isEmpty()) {
            m_binder->pick(edit, chosen);
        }
    });
}

QWidget *RemindersTab::buildRelaxCard()
{
    QVBoxLayout *layout = makeCardLayout();
    GlassCard *card = makeCard(layout);
    layout->addWidget(makeSectionHeader(
        card, QStringLiteral("Relax Eyes"),
        QStringLiteral("Reminds you to look away from the screen and rest your eyes at set intervals."),
        {QStringLiteral("Enable the reminder, then choose how often it appears and how many minutes each rest lasts."),
         QStringLiteral("At the chosen time a break screen covers every monitor and blocks the computer until the "
                        "rest ends."),
         QStringLiteral("Optional extras: keep the screen awake, require a password to end a break early, play a "
                        "sound or music, and pick a break wallpaper.")}));

    addCheck(layout, QStringLiteral("Enable reminder"), Pref::relaxEyesReminderEnabled);
    addChoice<int>(
        layout, QStringLiteral("Interval"),
        {QStringLiteral("15 min"), QStringLiteral("30 min"), QStringLiteral("60 min"), QStringLiteral("90 min")},
        {15, 30, 60, 90}, Pref::relaxIntervalMinutes,
        [](const int &minutes) { return QStringLiteral("%1 min").arg(minutes); });
    addChoice(layout, QStringLiteral("Duration"),
              {QStringLiteral("1 min"), QStringLiteral("2 min"), QStringLiteral("5 min"), QStringLiteral("10 min"),
               QStringLiteral("15 min"), QStringLiteral("30 min")},
              {60, 120, 300, 600, 900, 1800}, Pref::relaxDurationSeconds, [](const int &seconds) {
                  return seconds % 60 == 0 ? QStringLiteral("%1 min").arg(seconds / 60)
                                           : QStringLiteral("%1 s").arg(seconds);
              });
    layout->addWidget(makeLabel(m_wording.breakBlocks, QStringLiteral("MutedText"), true));
    addCheck(layout, QStringLiteral("Keep screen awake"), Pref::relaxKeepScreenOnEnabled);
    addCheck(layout, QStringLiteral("Pomodoro technique mode"), Pref::pomodoroEnabled);
    addSpin(layout, QStringLiteral("Every"), QStringLiteral(" min work"), Pref::pomodoroWorkMinutes);
    addSpin(layout, QStringLiteral("Rest"), QStringLiteral(" min"), Pref::pomodoroRestMinutes);

    layout->addWidget(makeLabel(QStringLiteral("Break screen"), QStringLiteral("SmallTitle")));
    addSlider(layout, QStringLiteral("Transparency"), Pref::relaxTransparencyPercent);
    addCheck(layout, QStringLiteral("Fade in / fade out"), Pref::relaxFadeEnabled);
    addCheck(layout, m_wording.lockAtBreakEnd, Pref::relaxLockAtEnd);
    addCheck(layout, QStringLiteral("Allow \"Resume Work\" button during a break"), Pref::relaxAllowResumeEnabled);
    addCheck(layout, QStringLiteral("Require password to skip"), Pref::relaxPasswordEnabled);
    auto *setPasswordButton = makeButton(QStringLiteral("Set password"), QStringLiteral("SecondaryAction"));
    connect(setPasswordButton, &QPushButton::clicked, this, &RemindersTab::setPassword);
    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(setPasswordButton);
    passwordRow->addStretch(1);
    layout->addLayout(passwordRow);
    addSpin(layout, QStringLiteral("Snooze limit"), QStringLiteral(" times"), Pref::relaxDelayLimit);
    addSpin(layout, QStringLiteral("Pause when idle >"), QStringLiteral(" min (0 = off)"),
            Pref::relaxPauseOnIdleMinutes);
    addFileRow(layout, QStringLiteral("Alert sound (WAV) at break end"),
               QStringLiteral("WAV files (*.wav);;All files (*.*)"), Pref::relaxAlertSoundPath);
    addFileRow(layout, QStringLiteral("Music during break"),
               QStringLiteral("Audio files (*.wav *.mp3 *.ogg *.flac);;All files (*.*)"), Pref::relaxMusicPath);
    addFileRow(layout, QStringLiteral("Custom wallpaper"),
               QStringLiteral("Image files (*.png *.jpg *.jpeg *.bmp);;All files (*.*)"), Pref::relaxWallpaperPath);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *test = makeButton(QStringLiteral("Test Relax Reminder"), QStringLiteral("SecondaryAction"));
    connect(test, &QPushButton::clicked, this, &RemindersTab::previewRequested);
    auto *reset = makeButton(QStringLiteral("Reset Defaults"), QStringLiteral("SecondaryAction"));
    connect(reset, &QPushButton::clicked, this, [this] { m_state.resetRelaxDefaults(); });
    buttons->addWidget(test);
    buttons->addWidget(reset);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return card;
}

QWidget *RemindersTab::buildNotificationsCard()
{
    QVBoxLayout *layout = makeCardLayout();
    GlassCard *card = makeCard(layout);
    layout->addWidget(makeSectionHeader(
        card, QStringLiteral("Break Notifications"),
        QStringLiteral("Choose how the break reminder looks and rotate wallpapers during breaks."),
        {QStringLiteral("Notification mode decides how the rest reminder is shown: a full professional screen, a "
                        "simple notice, or none."),
         QStringLiteral("Turn on \"Random lock-screen wallpaper\" to show a different picture at each break."),
         QStringLiteral("Point \"Wallpaper folder\" at the folder that holds those pictures."),
         tr("While another program records from a microphone (a call) or the desktop's do-not-disturb is on, "
            "reminders that fall due wait, and come a minute after it ends.")}));
    addChoice<QString>(layout, QStringLiteral("Notification mode:"),
                       {QStringLiteral("Full-screen blocking break"), QStringLiteral("Simplified rest notification"),
                        QStringLiteral("No rest notification")},
                       {QStringLiteral("professional"), QStringLiteral("simplified"), QStringLiteral("none")},
                       Pref::relaxNotificationMode);
    addCheck(layout, tr("Hold reminders during calls and do-not-disturb"), Pref::holdDuringCallsEnabled);
    addCheck(layout, QStringLiteral("Random lock-screen wallpaper"), Pref::relaxRandomWallpaperEnabled);

    auto *folder = new QLineEdit;
    folder->setObjectName(QStringLiteral("FieldInput"));
    folder->setPlaceholderText(QStringLiteral("Folder containing wallpapers..."));
    auto *browse = makeButton(QStringLiteral("Browse"), QStringLiteral("SecondaryAction"));
    auto *row = addLabelledRow(layout, QStringLiteral("Wallpaper folder:"), folder);
    row->setStretchFactor(folder, 1);
    row->addWidget(browse);
    m_binder->path(folder, Pref::relaxWallpaperFolder);
    connect(browse, &QPushButton::clicked, this, [this, folder] {
        const QString chosen = m_chooseFolder(QStringLiteral("Select wallpaper folder"));
        if (!chosen.isEmpty()) {
            m_binder->pick(folder, chosen);
        }
    });
    layout->addStretch(1);
    return card;
}

QWidget *RemindersTab::buildMiniWindowCard()
{
    QVBoxLayout *layout = makeCardLayout();
    GlassCard *card = makeCard(layout);
    layout->addWidget(makeSectionHeader(
        card, QStringLiteral("Desktop Mini Window"),
        QStringLiteral("A small always-on-top window that shows the time left until your next break."),
        {QStringLiteral("Turn it on to keep the break countdown visible on the desktop."),
         QStringLiteral("Pick \"Mini progress bar\" for a thin bar or \"Mini window\" for a small panel with a "
                        "countdown."),
         QStringLiteral("Turn on \"Automatically translucent\" so it fades into the background, or set a fixed "
                        "transparency.")}));
    addCheck(layout, QStringLiteral("Show desktop mini floating window"), Pref::miniFloatingWindowEnabled);
    addChoice<QString>(layout, QStringLiteral("Style:"),
                       {QStringLiteral("Mini progress bar"), QStringLiteral("Mini window")},
                       {QStringLiteral("progress"), QStringLiteral("window")}, Pref::miniFloatingWindowStyle);
    addCheck(layout, QStringLiteral("Automatically translucent"), Pref::miniFloatingAutoTranslucent);
    // The setting itself has no limit; the control offers the range the window can show.
    addSpin(layout, QStringLiteral("Transparency:"), QStringLiteral("%"), Pref::miniFloatingTransparencyPercent,
            IntRange{10, 100});
    layout->addStretch(1);
    return card;
}

void RemindersTab::setPassword()
{
    bool ok = false;
    const QString text = QInputDialog::getText(
        this, QStringLiteral("Set break password"),
        QStringLiteral("Enter a password to skip breaks (leave empty to clear):"), QLineEdit::Password, QString(), &ok);
    if (!ok) {
        return;
    }
    if (text.isEmpty()) {
        m_state.clearRelaxPassword();
        QMessageBox::information(this, QStringLiteral("Glarewell"), QStringLiteral("Break password cleared."));
    } else {
        m_state.setRelaxPassword(text);
        QMessageBox::information(this, QStringLiteral("Glarewell"), QStringLiteral("Break password set."));
    }
}
