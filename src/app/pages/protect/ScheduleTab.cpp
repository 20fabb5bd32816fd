/*
 * Builds the Schedule tab as two cards side by side. Auto Day/Night holds its switch, two start
 * times and four 0–100 day and night values. Auto Dark holds its own switch, its own two times and
 * the transparent-taskbar box. Every control is handed to one PreferenceBinder with its
 * preference, and refresh() reloads them through it. Two notes under the Auto Dark controls start
 * hidden; setThemeSwitchAvailable() and setTaskbarTransparencyAvailable() show them when the
 * system lacks the feature, and the second also disables the taskbar box.
 */
#include "app/pages/protect/ScheduleTab.h"

#include "app/pages/ProtectPage.h"
#include "state/Preference.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/PreferenceBinder.h"
#include "ui/widgets/UiBuilders.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <utility>

ScheduleTab::ScheduleTab(AppState &state, const DesktopWording &wording, QWidget *parent)
    : QWidget(parent), m_wording(wording), m_binder(new PreferenceBinder(state, this))
{
    QGridLayout *grid = ProtectPage::makeTabGrid(this);
    grid->addWidget(buildDayNightCard(), 0, 0);
    grid->addWidget(buildAutoDarkCard(), 0, 1);
    // Row 1 stays empty and takes the spare height, keeping both cards at the top.
    grid->setRowStretch(1, 1);
}

void ScheduleTab::refresh()
{
    m_binder->refresh();
}

QWidget *ScheduleTab::buildDayNightCard()
{
    QVBoxLayout *layout = makeCardLayout();
    GlassCard *card = makeCard(layout);
    const QString title = tr("Auto Day/Night");
    layout->addWidget(makeSectionHeader(
        card, title, tr("Switches the filter automatically between daytime and night-time settings."),
        {tr("Set the time your day starts and the time your night starts."),
         tr("Day tint and Day dim apply between those times; Night tint and Night dim apply for the rest "
            "of the day."),
         tr("This lets the filter grow warmer and dimmer in the evening without you changing anything "
            "by hand.")}));

    auto *enabled = new QCheckBox(title);
    layout->addWidget(enabled);
    m_binder->check(enabled, Pref::autoDayNightEnabled);

    // Both edits use hh:mm, so only hours and minutes are shown and edited.
    const auto addTime = [this, layout](const QString &label, const Preference<QTime> &preference) {
        auto *edit = new QTimeEdit;
        edit->setDisplayFormat(QStringLiteral("hh:mm"));
        addLabelledRow(layout, label, edit);
        m_binder->time(edit, preference);
    };
    addTime(tr("Day starts at:"), Pref::dayStartTime);
    addTime(tr("Night starts at:"), Pref::nightStartTime);

    const auto addPercent = [this, layout](const QString &label, const Preference<int> &preference) {
        auto *spin = new QSpinBox;
        addLabelledRow(layout, label, spin);
        // The values are percentages; the 0–100 range is passed along with each binding rather
        // than set on the spin box here.
        m_binder->spin(spin, preference, IntRange{0, 100});
    };
    addPercent(tr("Day tint:"), Pref::dayFilterIntensity);
    addPercent(tr("Day dim:"), Pref::dayDimmingStrength);
    addPercent(tr("Night tint:"), Pref::nightFilterIntensity);
    addPercent(tr("Night dim:"), Pref::nightDimmingStrength);
    layout->addStretch(1);
    return card;
}

QWidget *ScheduleTab::buildAutoDarkCard()
{
    QVBoxLayout *layout = makeCardLayout();
    GlassCard *card = makeCard(layout);
    layout->addWidget(makeSectionHeader(
        card, tr("Auto Dark"), m_wording.autoDarkSummary,
        {tr("Choose when your day starts and when your night starts."), m_wording.autoDarkDayNight,
         tr("The transparent taskbar option also makes the taskbar see-through (needs administrator rights).")}));

    auto *enabled = new QCheckBox(m_wording.autoDarkSwitch);
    layout->addWidget(enabled);
    m_binder->check(enabled, Pref::autoDarkEnabled);
    // Each pair holds a label and the address of a preference, dereferenced when the edit is
    // bound.
    for (const auto &[label, preference] : {std::pair{tr("Day starts at:"), &Pref::autoDarkDayStartTime},
                                            std::pair{tr("Night starts at:"), &Pref::autoDarkNightStartTime}}) {
        auto *edit = new QTimeEdit;
        edit->setDisplayFormat(QStringLiteral("hh:mm"));
        addLabelledRow(layout, label, edit);
        // Set after addLabelledRow so these edits get names of their own. The Auto Day/Night card
        // uses the same two labels, and the prefix gives, for example, "Auto Dark Day starts at:".
        edit->setAccessibleName(tr("Auto Dark %1").arg(label));
        m_binder->time(edit, *preference);
    }
    m_themeNote = makeLabel(tr("This desktop offers no light/dark switch: the schedule is kept, and "
                               "nothing on the desktop changes."),
                            QStringLiteral("MutedText"), true);
    // Hidden until setThemeSwitchAvailable(false); the schedule controls stay usable either way.
    m_themeNote->hide();
    layout->addWidget(m_themeNote);

    m_transparentTaskbar = new QCheckBox(tr("Transparent taskbar (requires admin)"));
    layout->addWidget(m_transparentTaskbar);
    m_binder->check(m_transparentTaskbar, Pref::autoDarkTransparentTaskbar);
    m_taskbarNote =
        makeLabel(tr("The taskbar has no transparency setting on this system."), QStringLiteral("MutedText"), true);
    m_taskbarNote->hide();
    layout->addWidget(m_taskbarNote);
    layout->addStretch(1);
    return card;
}

void ScheduleTab::setThemeSwitchAvailable(bool available)
{
    // Only the note changes; the Auto Dark switch and times stay enabled and keep their values.
    m_themeNote->setVisible(!available);
}

void ScheduleTab::setTaskbarTransparencyAvailable(bool available)
{
    // The box is disabled, not unchecked, so this call leaves its stored preference as it was.
    m_transparentTaskbar->setEnabled(available);
    m_taskbarNote->setVisible(!available);
}
