#include "app/pages/SettingsPage.h"

#include "state/AppState.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/PreferenceBinder.h"
#include "ui/widgets/UiBuilders.h"
#include "update/UpdateManager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Seconds shown as whole minutes, rounded to the nearest and never below one.
int durationMinutes(int seconds)
{
    return std::max(1, static_cast<int>(std::lround(seconds / 60.0)));
}

QLabel *makeNote(const QString &text)
{
    return makeLabel(text, QStringLiteral("MutedText"), true);
}

} // namespace

SettingsPage::SettingsPage(AppState &state, const DesktopWording &wording, QWidget *parent)
    : QWidget(parent), m_state(state), m_wording(wording), m_binder(new PreferenceBinder(state, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(makePageHeader(
        QStringLiteral("Settings"),
        QStringLiteral(
            "Desktop preferences and the first Windows-ready versions of Android smart performance switches.")));

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(18);
    m_grid->setVerticalSpacing(18);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    const QList<GlassCard *> cards = {createSummaryCard(), createPerformanceCard(), createCloudCard(),
                                      createDevicesCard(), createUpdatesCard(),     createResetCard()};
    for (int i = 0; i < cards.size(); ++i) {
        m_grid->addWidget(cards.at(i), i / 2, i % 2);
    }
    layout->addLayout(m_grid);
    layout->addStretch(1);
}

GlassCard *SettingsPage::createSummaryCard()
{
    auto *card = makeCardLayout(12);
    card->addWidget(makeSectionHeader(
        this, QStringLiteral("Desktop Summary"),
        QStringLiteral("What Glarewell is doing on this computer, and how it starts."),
        {QStringLiteral("The first lines show the colour mode, today's eye-health score and whether protection is on."),
         QStringLiteral("The next lines show the daily exercise reminder and the relax-eyes rhythm."),
         QStringLiteral("With the background start on, Glarewell starts hidden in the notification area when you "
                        "log in.")}));
    m_summary = makeNote(QString());
    m_reminderSummary = makeNote(QString());
    card->addWidget(m_summary);
    card->addWidget(m_reminderSummary);
    card->addWidget(makeSeparator());
    card->addWidget(makeLabel(QStringLiteral("Background"), QStringLiteral("SectionTitle")));
    // The autostart entry is written by the main window, so the switch goes there rather than to the setter.
    card->addWidget(m_binder->check(new QCheckBox(m_wording.startInBackground), Pref::startWithWindows,
                                    [this](const bool &enabled) { emit startWithWindowsToggled(enabled); }));
    card->addWidget(makeNote(m_wording.keepsRunning));
    return makeCard(card, true);
}

GlassCard *SettingsPage::createPerformanceCard()
{
    auto *card = makeCardLayout(12);
    card->addWidget(makeSectionHeader(
        this, QStringLiteral("Smart Performance"),
        QStringLiteral("Lighter filter settings for moments when the screen must stay bright or the computer cool."),
        {QStringLiteral("Gaming mode: the tint at 72% and the dimming at 45% of their set strength."),
         QStringLiteral("Battery-aware mode: the dimming at 90% of its set strength."),
         QStringLiteral("Thermal-aware mode: the tint never goes above a moderate strength.")}));
    card->addWidget(m_binder->check(new QCheckBox(QStringLiteral("Gaming mode")), Pref::gamingModeEnabled));
    card->addWidget(m_binder->check(new QCheckBox(QStringLiteral("Battery-aware mode")), Pref::batteryAwareEnabled));
    card->addWidget(m_binder->check(new QCheckBox(QStringLiteral("Thermal-aware mode")), Pref::thermalAwareEnabled));
    card->addStretch(1);
    return makeCard(card);
}

GlassCard *SettingsPage::createCloudCard()
{
    auto *card = makeCardLayout(12);
    card->addWidget(
        makeSectionHeader(this, QStringLiteral("Cloud Sync"),
                          QStringLiteral("Your account keeps a copy of your daily Eye Reports and of your settings."),
                          {QStringLiteral("Today's report goes up when you sign in and every 15 minutes after that."),
                           QStringLiteral("A changed setting is copied to your account a second later."),
                           QStringLiteral("Signing out stops every upload; what your account holds stays there.")}));
    card->addWidget(makeNote(QStringLiteral("Sign in with your Glarewell account to send today's Eye Report to your "
                                            "online dashboard, next to the reports of your phone. Nothing is "
                                            "uploaded until you sign in.")));
    auto *manage = makeButton(QStringLiteral("Manage profile"), QStringLiteral("PrimaryAction"));
    connect(manage, &QPushButton::clicked, this, &SettingsPage::manageProfileRequested);
    card->addWidget(manage, 0, Qt::AlignLeft);
    m_cloudStatus = makePlainLabel(QString(), QStringLiteral("MutedText"), true); // messages from the service
    card->addWidget(m_cloudStatus);
    card->addStretch(1);
    return makeCard(card, true);
}

GlassCard *SettingsPage::createDevicesCard()
{
    auto *card = makeCardLayout(10);
    card->addWidget(makeSectionHeader(
        this, QStringLiteral("Devices"),
        QStringLiteral("Every computer and phone signed in to your account registers itself as a device."),
        {QStringLiteral("The Devices page lists them, most recently seen first."),
         QStringLiteral("Other devices of your account can switch protection or start a break on this computer.")}));
    card->addWidget(makeNote(QStringLiteral("See the computers and phones signed in to your account and remove the "
                                            "ones you no longer use.")));
    auto *openDevices = makeButton(QStringLiteral("Open Devices"), QStringLiteral("SecondaryAction"));
    connect(openDevices, &QPushButton::clicked, this, &SettingsPage::openDevicesRequested);
    card->addWidget(openDevices, 0, Qt::AlignLeft);
    card->addStretch(1);
    return makeCard(card);
}

GlassCard *SettingsPage::createUpdatesCard()
{
    auto *card = makeCardLayout(10);
    card->addWidget(makeSectionHeader(
        this, QStringLiteral("Updates"),
        QStringLiteral("Glarewell looks for a new version shortly after it starts and whenever you ask."),
        {QStringLiteral("A new version is offered before anything is downloaded."),
         QStringLiteral("Glarewell reads only an update announcement signed with the publisher's key, and never "
                        "one older than an announcement it has already seen."),
         QStringLiteral("The download must match the SHA-256 digest in that signed announcement before it is "
                        "handed to your system's installer; nothing else is ever installed.")}));
    // The status line and the progress bar are driven by the update flow once a check or download runs.
    // It shows texts from the update server.
    m_updateStatus = makePlainLabel(QStringLiteral("Current version: %1").arg(UpdateManager::currentVersion()),
                                    QStringLiteral("MutedText"), true);
    card->addWidget(m_updateStatus);
    m_updateProgress = new QProgressBar;
    m_updateProgress->setRange(0, 100);
    m_updateProgress->setValue(0);
    m_updateProgress->hide();
    card->addWidget(m_updateProgress);
    m_checkUpdates = makeButton(QStringLiteral("Check for updates"), QStringLiteral("SecondaryAction"));
    connect(m_checkUpdates, &QPushButton::clicked, this, &SettingsPage::checkForUpdatesRequested);
    card->addWidget(m_checkUpdates, 0, Qt::AlignLeft);
    card->addStretch(1);
    return makeCard(card);
}

GlassCard *SettingsPage::createResetCard()
{
    auto *card = makeCardLayout(10);
    card->addWidget(
        makeSectionHeader(this, QStringLiteral("Reset Settings"),
                          QStringLiteral("Every preference returns to the value it had on the first start."),
                          {QStringLiteral("Your screen-time history, reports and health score are kept."),
                           QStringLiteral("You are signed out of your account; sign in again to sync.")}));
    card->addWidget(makeNote(QStringLiteral("Restore all preferences to their defaults. Your screen-time history, "
                                            "reports and health score are kept.")));
    auto *resetButton = makeButton(QStringLiteral("Reset all settings"), QStringLiteral("DangerAction"));
    connect(resetButton, &QPushButton::clicked, this, &SettingsPage::confirmReset);
    card->addWidget(resetButton, 0, Qt::AlignLeft);
    card->addStretch(1);
    return makeCard(card);
}

void SettingsPage::confirmReset()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Reset all settings?"),
                    QStringLiteral("This will reset every Glarewell preference to its default value."),
                    QMessageBox::Reset | QMessageBox::Cancel, this);
    box.setInformativeText(QStringLiteral("Your screen-time history, daily reports and health score will not be "
                                          "affected. This cannot be undone."));
    box.button(QMessageBox::Reset)->setText(QStringLiteral("Reset all settings"));
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Reset) {
        return;
    }
    m_state.resetAllSettings();
    emit settingsReset();
    QMessageBox::information(this, QStringLiteral("Settings reset"),
                             QStringLiteral("All preferences have been restored to their defaults."));
}

void SettingsPage::refreshFromState()
{
    m_summary->setText(QStringLiteral("Mode: %1\nHealth score: %2\nProtection: %3")
                           .arg(m_state.currentModeName())
                           .arg(m_state.healthScore())
                           .arg(m_state.protectionEnabled() ? QStringLiteral("Enabled") : QStringLiteral("Disabled")));
    m_reminderSummary->setText(
        QStringLiteral("Exercise reminder: %1 at %2\nRelax eyes: every %3 minutes for %4 minutes")
            .arg(m_state.exerciseReminderEnabled() ? QStringLiteral("On") : QStringLiteral("Off"))
            .arg(m_state.exerciseReminderTime().toString(QStringLiteral("hh:mm ap")))
            .arg(m_state.relaxIntervalMinutes())
            .arg(durationMinutes(m_state.relaxDurationSeconds())));
    m_binder->refresh();
}
