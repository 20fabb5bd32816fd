/*
 * Builds the Reminders tab from three cards. The relax-eyes reminder and break screen run across
 * the top, with break notifications and the desktop mini window side by side below. Most controls
 * come from small add* helpers that create the widget, lay it out beside its label and hand it to
 * one PreferenceBinder with its preference; refresh() only asks that binder to reload. File and
 * folder rows go through replaceable chooser functions, and a non-empty answer is passed to the
 * binder's pick(). The password and the two card buttons skip the binder: they call AppState
 * directly or emit previewRequested().
 */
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
    // The default chooser is an open-file dialog with no start directory. It returns an empty
    // string on cancel, which addFileRow() treats as no choice. setFileChooser() replaces it.
    m_chooseFile = [this](const QString &title, const QString &filter) {
        return QFileDialog::getOpenFileName(this, title, QString(), filter);
    };
    // Folder counterpart, used by the wallpaper-folder Browse button; an empty result likewise
    // changes nothing.
    m_chooseFolder = [this](const QString &title) { return QFileDialog::getExistingDirectory(this, title); };

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(18);
    // Equal stretch splits the width evenly between the two lower cards, while the relax card
    // spans both columns.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(buildRelaxCard(), 0, 0, 1, 2);
    grid->addWidget(buildNotificationsCard(), 1, 0);
    grid->addWidget(buildMiniWindowCard(), 1, 1);
    // Row 2 holds nothing and absorbs spare height, so the cards keep their natural height at the
    // top.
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

// describe takes std::common_type_t<T> rather than T. That parameter is a non-deduced context, so
// T comes only from values and preference, and a lambda can be passed without breaking deduction.
// For Duration below, the braced value list deduces nothing either, so T is taken from the
// Preference<int>.
template <typename T>
void RemindersTab::addChoice(QVBoxLayout *layout, const QString &label, const QStringList &texts,
                             const QList<T> &values, const Preference<T> &preference,
                             std::function<QString(const std::common_type_t<T> &)> describe)
{
    auto *combo = new QComboBox;
    addLabelledRow(layout, label, combo);
    // texts and values pair by position; describe, when given, goes to the binder as the way to
    // turn a stored value into text.
    m_binder->choice(combo, preference, texts, values, std::move(describe));
}

void RemindersTab::addSpin(QVBoxLayout *layout, const QString &label, const QString &suffix,
                           const Preference<int> &preference, std::optional<IntRange> range)
{
    auto *spin = new QSpinBox;
    spin->setSuffix(suffix);
    addLabelledRow(layout, label, spin);
    // Without a range the binder receives std::nullopt, and the spin box's limits are left to it.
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
    auto *select = makeButton(tr("Select"), QStringLiteral("SecondaryAction"));
    // The label doubles as placeholder and accessible name. The button gets "<label> select", for
    // example "Music during break select", so the buttons of the three file rows can be told
    // apart.
    select->setAccessibleName(tr("%1 select").arg(label));
    row->addWidget(edit, 1);
    row->addWidget(select);
    layout->addLayout(row);
    m_binder->path(edit, preference);
    // The dialog is titled with the row label. An empty answer means cancelled and leaves the
    // field alone; otherwise pick() receives the path for this edit.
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
        card, tr("Relax Eyes"), tr("Reminds you to look away from the screen and rest your eyes at set intervals."),
        {tr("Enable the reminder, then choose how often it appears and how many minutes each rest lasts."),
         tr("At the chosen time a break screen covers every monitor and blocks the computer until the "
            "rest ends."),
         tr("Optional extras: keep the screen awake, require a password to end a break early, play a "
            "sound or music, and pick a break wallpaper.")}));

    addCheck(layout, tr("Enable reminder"), Pref::relaxEyesReminderEnabled);
    // Each interval text pairs with the minute value at the same index, so "60 min" stores 60;
    // describe formats any stored value as "N min".
    addChoice<int>(layout, tr("Interval"), {tr("15 min"), tr("30 min"), tr("60 min"), tr("90 min")}, {15, 30, 60, 90},
                   Pref::relaxIntervalMinutes, [](const int &minutes) { return tr("%1 min").arg(minutes); });
    // Durations are stored in seconds while the texts read minutes, so "5 min" stores 300.
    // describe shows whole minutes as minutes and anything else as seconds: 120 reads "2 min", 90
    // reads "90 s".
    addChoice(layout, tr("Duration"), {tr("1 min"), tr("2 min"), tr("5 min"), tr("10 min"), tr("15 min"), tr("30 min")},
              {60, 120, 300, 600, 900, 1800}, Pref::relaxDurationSeconds, [](const int &seconds) {
                  return seconds % 60 == 0 ? tr("%1 min").arg(seconds / 60) : tr("%1 s").arg(seconds);
              });
    // The wording comes from the DesktopWording passed in, which defaults to the Windows texts.
    layout->addWidget(makeLabel(m_wording.breakBlocks, QStringLiteral("MutedText"), true));
    addCheck(layout, tr("Keep screen awake"), Pref::relaxKeepScreenOnEnabled);
    addCheck(layout, tr("Pomodoro technique mode"), Pref::pomodoroEnabled);
    addSpin(layout, tr("Every"), tr(" min work"), Pref::pomodoroWorkMinutes);
    addSpin(layout, tr("Rest"), tr(" min"), Pref::pomodoroRestMinutes);

    layout->addWidget(makeLabel(tr("Break screen"), QStringLiteral("SmallTitle")));
    addSlider(layout, tr("Transparency"), Pref::relaxTransparencyPercent);
    addCheck(layout, tr("Fade in / fade out"), Pref::relaxFadeEnabled);
    addCheck(layout, m_wording.lockAtBreakEnd, Pref::relaxLockAtEnd);
    addCheck(layout, tr("Allow \"Resume Work\" button during a break"), Pref::relaxAllowResumeEnabled);
    addCheck(layout, tr("Require password to skip"), Pref::relaxPasswordEnabled);
    // The password is not a bound preference: this button opens setPassword(), which writes it
    // through AppState.
    auto *setPasswordButton = makeButton(tr("Set password"), QStringLiteral("SecondaryAction"));
    connect(setPasswordButton, &QPushButton::clicked, this, &RemindersTab::setPassword);
    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(setPasswordButton);
    passwordRow->addStretch(1);
    layout->addLayout(passwordRow);
    addSpin(layout, tr("Snooze limit"), tr(" times"), Pref::relaxDelayLimit);
    // 0 is an ordinary entry for the spin box; only the suffix says it means off.
    addSpin(layout, tr("Pause when idle >"), tr(" min (0 = off)"), Pref::relaxPauseOnIdleMinutes);
    addFileRow(layout, tr("Alert sound (WAV) at break end"), tr("WAV files (*.wav);;All files (*.*)"),
               Pref::relaxAlertSoundPath);
    addFileRow(layout, tr("Music during break"), tr("Audio files (*.wav *.mp3 *.ogg *.flac);;All files (*.*)"),
               Pref::relaxMusicPath);
    addFileRow(layout, tr("Custom wallpaper"), tr("Image files (*.png *.jpg *.jpeg *.bmp);;All files (*.*)"),
               Pref::relaxWallpaperPath);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *test = makeButton(tr("Test Relax Reminder"), QStringLiteral("SecondaryAction"));
    // The button only emits previewRequested(); showing the test break is left to whatever is
    // connected.
    connect(test, &QPushButton::clicked, this, &RemindersTab::previewRequested);
    auto *reset = makeButton(tr("Reset Defaults"), QStringLiteral("SecondaryAction"));
    // Goes to AppState directly; this lambda redraws no control.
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
        card, tr("Break Notifications"), tr("Choose how the break reminder looks and rotate wallpapers during breaks."),
        {tr("Notification mode decides how the rest reminder is shown: a full professional screen, a "
            "simple notice, or none."),
         tr("Turn on \"Random lock-screen wallpaper\" to show a different picture at each break."),
         tr("Point \"Wallpaper folder\" at the folder that holds those pictures."),
         tr("While another program records from a microphone (a call) or the desktop's do-not-disturb is on, "
            "reminders that fall due wait, and come a minute after it ends.")}));
    // Stored values pair with the texts by position: "Simplified rest notification" stores
    // "simplified".
    addChoice<QString>(
        layout, tr("Notification mode:"),
        {tr("Full-screen blocking break"), tr("Simplified rest notification"), tr("No rest notification")},
        {QStringLiteral("professional"), QStringLiteral("simplified"), QStringLiteral("none")},
        Pref::relaxNotificationMode);
    addCheck(layout, tr("Hold reminders during calls and do-not-disturb"), Pref::holdDuringCallsEnabled);
    addCheck(layout, tr("Random lock-screen wallpaper"), Pref::relaxRandomWallpaperEnabled);

    auto *folder = new QLineEdit;
    folder->setObjectName(QStringLiteral("FieldInput"));
    folder->setPlaceholderText(tr("Folder containing wallpapers..."));
    auto *browse = makeButton(tr("Browse"), QStringLiteral("SecondaryAction"));
    // addLabelledRow returns its row layout, so the edit can take the spare width and Browse can
    // be appended after it.
    auto *row = addLabelledRow(layout, tr("Wallpaper folder:"), folder);
    row->setStretchFactor(folder, 1);
    row->addWidget(browse);
    m_binder->path(folder, Pref::relaxWallpaperFolder);
    // Same pattern as addFileRow(): an empty folder choice counts as a cancel and changes nothing;
    // otherwise the path goes to the binder's pick() for this edit.
    connect(browse, &QPushButton::clicked, this, [this, folder] {
        const QString chosen = m_chooseFolder(tr("Select wallpaper folder"));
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
    layout->addWidget(
        makeSectionHeader(card, tr("Desktop Mini Window"),
                          tr("A small always-on-top window that shows the time left until your next break."),
                          {tr("Turn it on to keep the break countdown visible on the desktop."),
                           tr("Pick \"Mini progress bar\" for a thin bar or \"Mini window\" for a small panel with a "
                              "countdown."),
                           tr("Turn on \"Automatically translucent\" so it fades into the background, or set a fixed "
                              "transparency.")}));
    addCheck(layout, tr("Show desktop mini floating window"), Pref::miniFloatingWindowEnabled);
    addChoice<QString>(layout, tr("Style:"), {tr("Mini progress bar"), tr("Mini window")},
                       {QStringLiteral("progress"), QStringLiteral("window")}, Pref::miniFloatingWindowStyle);
    addCheck(layout, tr("Automatically translucent"), Pref::miniFloatingAutoTranslucent);
    // The setting itself has no limit; the control offers the range the window can show.
    addSpin(layout, tr("Transparency:"), QStringLiteral("%"), Pref::miniFloatingTransparencyPercent, IntRange{10, 100});
    layout->addStretch(1);
    return card;
}

void RemindersTab::setPassword()
{
    // ok tells a cancelled dialog apart from an empty answer. Cancel returns with nothing changed,
    // while OK on an empty field clears the password.
    bool ok = false;
    const QString text = QInputDialog::getText(this, tr("Set break password"),
                                               tr("Enter a password to skip breaks (leave empty to clear):"),
                                               QLineEdit::Password, QString(), &ok);
    if (!ok) {
        return;
    }
    if (text.isEmpty()) {
        m_state.clearRelaxPassword();
        // Both outcomes are confirmed in a message box titled with the application name.
        QMessageBox::information(this, QStringLiteral("Glarewell"), tr("Break password cleared."));
    } else {
        m_state.setRelaxPassword(text);
        QMessageBox::information(this, QStringLiteral("Glarewell"), tr("Break password set."));
    }
}
