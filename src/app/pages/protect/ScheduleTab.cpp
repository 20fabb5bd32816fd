#include "app/pages/protect/ScheduleTab.h"

#include "app/pages/ProtectPage.h"
#include "state/Preference.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/PreferenceBinder.h"
#include "ui/widgets/UiBuilders.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

ScheduleTab::ScheduleTab(AppState &state, QWidget *parent)
    : QWidget(parent), m_binder(new PreferenceBinder(state, this))
{
    QGridLayout *grid = ProtectPage::makeTabGrid(this);
    grid->addWidget(buildDayNightCard(), 0, 0);
    // (0, 1) holds the "Auto Dark" card of the desktop theme schedule.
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
    const QString title = QStringLiteral("Auto Day/Night");
    layout->addWidget(makeSectionHeader(
        card, title, QStringLiteral("Switches the filter automatically between daytime and night-time settings."),
        {QStringLiteral("Set the time your day starts and the time your night starts."),
         QStringLiteral("Day tint and Day dim apply between those times; Night tint and Night dim apply for the rest "
                        "of the day."),
         QStringLiteral("This lets the filter grow warmer and dimmer in the evening without you changing anything "
                        "by hand.")}));

    auto *enabled = new QCheckBox(title);
    layout->addWidget(enabled);
    m_binder->check(enabled, Pref::autoDayNightEnabled);

    const auto addTime = [this, layout](const QString &label, const Preference<QTime> &preference) {
        auto *edit = new QTimeEdit;
        edit->setDisplayFormat(QStringLiteral("hh:mm"));
        addLabelledRow(layout, label, edit);
        m_binder->time(edit, preference);
    };
    addTime(QStringLiteral("Day starts at:"), Pref::dayStartTime);
    addTime(QStringLiteral("Night starts at:"), Pref::nightStartTime);

    const auto addPercent = [this, layout](const QString &label, const Preference<int> &preference) {
        auto *spin = new QSpinBox;
        addLabelledRow(layout, label, spin);
        m_binder->spin(spin, preference, IntRange{0, 100});
    };
    addPercent(QStringLiteral("Day tint:"), Pref::dayFilterIntensity);
    addPercent(QStringLiteral("Day dim:"), Pref::dayDimmingStrength);
    addPercent(QStringLiteral("Night tint:"), Pref::nightFilterIntensity);
    addPercent(QStringLiteral("Night dim:"), Pref::nightDimmingStrength);
    layout->addStretch(1);
    return card;
}
