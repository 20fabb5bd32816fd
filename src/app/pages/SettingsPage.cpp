/*
 * Builds the Settings page as a two-column grid of cards, each made by its own create*Card method,
 * with checkboxes tied to preferences through one PreferenceBinder owned by the page. Actions that
 * belong to the main window (background start, profile, devices, update checks) only emit signals,
 * while the reset card confirms with the user and resets AppState itself before announcing it.
 * refreshFromState rewrites the two summary labels from AppState and then lets the binder rewrite
 * the bound checkboxes. The cloud and update labels, the progress bar and the desktop rows are
 * exposed through getters for other code to drive.
 */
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
    // Rounds to the nearest minute with a floor of one: 90 seconds gives 1.5 and rounds to 2; 20
    // seconds rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(seconds / 60.0)));
}

// Shared style for the explanatory notes under each card's header.
QLabel *makeNote(const QString &text)
{
    return makeLabel(text, QStringLiteral("MutedText"), true);
}

} // namespace

SettingsPage::SettingsPage(AppState &state, const DesktopWording &wording, const DesktopSupport &desktop,
                           QWidget *parent)
    : QWidget(parent), m_state(state), m_wording(wording), m_binder(new PreferenceBinder(state, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(makePageHeader(tr("Settings"), m_wording.settingsSubtitle));

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(18);
    m_grid->setVerticalSpacing(18);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    // The six cards are placed row by row: card i goes to row i / 2, column i % 2, filling rows 0
    // to 2.
    const QList<GlassCard *> cards = {createSummaryCard(), createPerformanceCard(), createCloudCard(),
                                      createDevicesCard(), createUpdatesCard(),     createResetCard()};
    for (int i = 0; i < cards.size(); ++i) {
        m_grid->addWidget(cards.at(i), i / 2, i % 2);
    }
    // Only a platform that lists services gets the desktop card; otherwise m_desktopRows stays
    // null. With six cards, (6 + 1) / 2 = 3 is the first row below them, and the card spans both
    // columns.
    if (!desktop.services.isEmpty()) {
        m_grid->addWidget(createDesktopCard(desktop), int(cards.size() + 1) / 2, 0, 1, 2);
    }
    layout->addLayout(m_grid);
    layout->addStretch(1);
}

GlassCard *SettingsPage::createSummaryCard()
{
    auto *card = makeCardLayout(12);
    card->addWidget(makeSectionHeader(
        this, tr("Desktop Summary"), tr("What Glarewell is doing on this computer, and how it starts."),
        {tr("The first lines show the colour mode, today's eye-health score and whether protection is on."),
         tr("The next lines show the daily exercise reminder and the relax-eyes rhythm."),
         tr("With the background start on, Glarewell starts hidden in the notification area when you "
            "log in.")}));
    // Both summary labels start empty and are filled by refreshFromState.
    m_summary = makeNote(QString());
    m_reminderSummary = makeNote(QString());
    card->addWidget(m_summary);
    card->addWidget(m_reminderSummary);
    card->addWidget(makeSeparator());
    card->addWidget(makeLabel(tr("Background"), QStringLiteral("SectionTitle")));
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
        this, tr("Smart Performance"),
        tr("Lighter filter settings for moments when the screen must stay bright or the computer cool."),
        {tr("Gaming mode: the tint at 72% and the dimming at 45% of their set strength."),
         tr("Battery-aware mode: the dimming at 90% of its set strength."),
         tr("Thermal-aware mode: the tint never goes above a moderate strength.")}));
    // No callback is passed for these switches, so the page emits no signal when they change.
    card->addWidget(m_binder->check(new QCheckBox(tr("Gaming mode")), Pref::gamingModeEnabled));
    card->addWidget(m_binder->check(new QCheckBox(tr("Battery-aware mode")), Pref::batteryAwareEnabled));
    card->addWidget(m_binder->check(new QCheckBox(tr("Thermal-aware mode")), Pref::thermalAwareEnabled));
    card->addStretch(1);
    return makeCard(card);
}

GlassCard *SettingsPage::createCloudCard()
{
    auto *card = makeCardLayout(12);
    card->addWidget(makeSectionHeader(this, tr("Cloud Sync"),
                                      tr("Your account keeps a copy of your daily Eye Reports and of your settings."),
                                      {tr("Today's report goes up when you sign in and every 15 minutes after that."),
                                       tr("A changed setting is copied to your account a second later."),
                                       tr("Signing out stops every upload; what your account holds stays there.")}));
    card->addWidget(makeNote(tr("Sign in with your Glarewell account to send today's Eye Report to your "
                                "online dashboard, next to the reports of your phone. Nothing is "
                                "uploaded until you sign in.")));
    auto *manage = makeButton(tr("Manage profile"), QStringLiteral("PrimaryAction"));
    connect(manage, &QPushButton::clicked, this, &SettingsPage::manageProfileRequested);
    // Left alignment keeps the button at its natural width instead of stretching across the card.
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
        this, tr("Devices"), tr("Every computer and phone signed in to your account registers itself as a device."),
        {tr("The Devices page lists them, most recently seen first."),
         tr("Other devices of your account can switch protection or start a break on this computer.")}));
    card->addWidget(makeNote(tr("See the computers and phones signed in to your account and remove the "
                                "ones you no longer use.")));
    auto *openDevices = makeButton(tr("Open Devices"), QStringLiteral("SecondaryAction"));
    connect(openDevices, &QPushButton::clicked, this, &SettingsPage::openDevicesRequested);
    card->addWidget(openDevices, 0, Qt::AlignLeft);
    card->addStretch(1);
    return makeCard(card);
}

GlassCard *SettingsPage::createUpdatesCard()
{
    auto *card = makeCardLayout(10);
    card->addWidget(makeSectionHeader(
        this, tr("Updates"), tr("Glarewell looks for a new version shortly after it starts and whenever you ask."),
        {tr("A new version is offered before anything is downloaded."),
         tr("Glarewell reads only an update announcement signed with the publisher's key, and never "
            "one older than an announcement it has already seen."),
         tr("The download must match the SHA-256 digest in that signed announcement before it is "
            "handed to your system's installer; nothing else is ever installed.")}));
    // The status line and the progress bar are driven by the update flow once a check or download runs.
    // It shows texts from the update server.
    m_updateStatus = makePlainLabel(tr("Current version: %1").arg(UpdateManager::currentVersion()),
                                    QStringLiteral("MutedText"), true);
    card->addWidget(m_updateStatus);
    m_updateProgress = new QProgressBar;
    // The bar takes percentages from 0 to 100 and starts hidden at 0.
    m_updateProgress->setRange(0, 100);
    m_updateProgress->setValue(0);
    m_updateProgress->hide();
    card->addWidget(m_updateProgress);
    m_checkUpdates = makeButton(tr("Check for updates"), QStringLiteral("SecondaryAction"));
    connect(m_checkUpdates, &QPushButton::clicked, this, &SettingsPage::checkForUpdatesRequested);
    card->addWidget(m_checkUpdates, 0, Qt::AlignLeft);
    card->addStretch(1);
    return makeCard(card);
}

GlassCard *SettingsPage::createResetCard()
{
    auto *card = makeCardLayout(10);
    card->addWidget(makeSectionHeader(this, tr("Reset Settings"),
                                      tr("Every preference returns to the value it had on the first start."),
                                      {tr("Your screen-time history, reports and health score are kept."),
                                       tr("You are signed out of your account; sign in again to sync.")}));
    card->addWidget(makeNote(tr("Restore all preferences to their defaults. Your screen-time history, "
                                "reports and health score are kept.")));
    auto *resetButton = makeButton(tr("Reset all settings"), QStringLiteral("DangerAction"));
    connect(resetButton, &QPushButton::clicked, this, &SettingsPage::confirmReset);
    card->addWidget(resetButton, 0, Qt::AlignLeft);
    card->addStretch(1);
    return makeCard(card);
}

GlassCard *SettingsPage::createDesktopCard(const DesktopSupport &desktop)
{
    auto *card = makeCardLayout(10);
    card->addWidget(makeSectionHeader(
        this, tr("This desktop"), tr("What Glarewell can do in this session: %1.").arg(desktop.desktop),
        {tr("Working: the service works as designed."),
         tr("Limited: it works in part; the line beside it says what is missing."),
         tr("Not available: this desktop does not offer it; where you can change that, the line says how.")}));
    card->addWidget(makeNote(tr("This session: %1").arg(desktop.desktop)));
    m_desktopRows = new QGridLayout;
    m_desktopRows->setHorizontalSpacing(18);
    m_desktopRows->setVerticalSpacing(8);
    // Only the notes column stretches; the name and level columns keep their natural width.
    m_desktopRows->setColumnStretch(2, 1);
    int row = 0;
    // One row per service, in the order desktop.services lists them: name in column 0, level in
    // column 1, note in column 2.
    for (const DesktopSupport::Service &service : desktop.services) {
        m_desktopRows->addWidget(makeLabel(DesktopSupport::featureName(service.feature), QString()), row, 0,
                                 Qt::AlignTop);
        // What works reads like the names beside it; what does not is set back, with its reason.
        const QString style = service.level == DesktopSupport::Level::Working ? QString() : QStringLiteral("MutedText");
        m_desktopRows->addWidget(makeLabel(DesktopSupport::levelName(service.level), style), row, 1, Qt::AlignTop);
        // Texts of the platform layer, never markup.
        m_desktopRows->addWidget(makePlainLabel(service.note, QStringLiteral("MutedText"), true), row, 2);
        ++row;
    }
    card->addLayout(m_desktopRows);
    return makeCard(card, true);
}

void SettingsPage::confirmReset()
{
    // A local, modal box: exec blocks until the user answers.
    QMessageBox box(QMessageBox::Warning, tr("Reset all settings?"),
                    tr("This will reset every Glarewell preference to its default value."),
                    QMessageBox::Reset | QMessageBox::Cancel, this);
    box.setInformativeText(tr("Your screen-time history, daily reports and health score will not be "
                              "affected. This cannot be undone."));
    // The standard Reset button's caption is replaced by the wording of the card's own button.
    box.button(QMessageBox::Reset)->setText(tr("Reset all settings"));
    // Cancel is the default, so pressing Enter does not reset anything.
    box.setDefaultButton(QMessageBox::Cancel);
    // Any answer other than Reset, including closing the box, leaves every setting as it is.
    if (box.exec() != QMessageBox::Reset) {
        return;
    }
    // The reset happens before settingsReset is emitted, so receivers already read the default
    // values; the confirmation box comes last.
    m_state.resetAllSettings();
    emit settingsReset();
    QMessageBox::information(this, tr("Settings reset"), tr("All preferences have been restored to their defaults."));
}

void SettingsPage::refreshFromState()
{
    // Three lines, e.g. "Mode: <display name>", "Health score: 87", "Protection: Enabled"; the
    // stored mode name goes through ColorMode::displayName first.
    m_summary->setText(tr("Mode: %1\nHealth score: %2\nProtection: %3")
                           .arg(ColorMode::displayName(m_state.currentModeName()))
                           .arg(m_state.healthScore())
                           .arg(m_state.protectionEnabled() ? tr("Enabled") : tr("Disabled")));
    m_reminderSummary->setText(tr("Exercise reminder: %1 at %2\nRelax eyes: every %3 minutes for %4 minutes")
                                   .arg(m_state.exerciseReminderEnabled() ? tr("On") : tr("Off"))
                                   .arg(m_state.exerciseReminderTime().toString(QStringLiteral("hh:mm ap")))
                                   .arg(m_state.relaxIntervalMinutes())
                                   .arg(durationMinutes(m_state.relaxDurationSeconds())));
    // The bound checkboxes are rewritten after the labels, through the binder.
    m_binder->refresh();
}
