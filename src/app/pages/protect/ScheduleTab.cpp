#include "app/pages/protect/ScheduleTab.h"

#include "app/pages/ProtectPage.h"
#include "state/AppState.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/UiBuilders.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

void addLabelledRow(QVBoxLayout *layout, const QString &label, QWidget *control)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(makeLabel(label, QStringLiteral("MutedText")));
    row->addStretch(1);
    row->addWidget(control);
    control->setAccessibleName(label);
    layout->addLayout(row);
}

} // namespace

ScheduleTab::ScheduleTab(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    QGridLayout *grid = ProtectPage::makeTabGrid(this);
    grid->addWidget(buildDayNightCard(), 0, 0);
    // (0, 1) holds the "Auto Dark" card of the desktop theme schedule.
    grid->setRowStretch(1, 1);
    refresh();
}

void ScheduleTab::refresh()
{
    for (const auto &refresher : std::as_const(m_refreshers)) {
        refresher();
    }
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
    enabled->setAccessibleName(title);
    layout->addWidget(enabled);
    connect(enabled, &QCheckBox::toggled, this, [this](bool on) { m_state.setAutoDayNightEnabled(on); });
    m_refreshers.append([this, enabled] {
        const QSignalBlocker blocker(enabled);
        enabled->setChecked(m_state.autoDayNightEnabled());
    });

    addTimeRow(layout, QStringLiteral("Day starts at:"), &AppState::dayStartTime, &AppState::setDayStartTime);
    addTimeRow(layout, QStringLiteral("Night starts at:"), &AppState::nightStartTime, &AppState::setNightStartTime);
    addPercentSpin(layout, QStringLiteral("Day tint:"), &AppState::dayFilterIntensity,
                   &AppState::setDayFilterIntensity);
    addPercentSpin(layout, QStringLiteral("Day dim:"), &AppState::dayDimmingStrength, &AppState::setDayDimmingStrength);
    addPercentSpin(layout, QStringLiteral("Night tint:"), &AppState::nightFilterIntensity,
                   &AppState::setNightFilterIntensity);
    addPercentSpin(layout, QStringLiteral("Night dim:"), &AppState::nightDimmingStrength,
                   &AppState::setNightDimmingStrength);
    layout->addStretch(1);
    return card;
}

void ScheduleTab::addTimeRow(QVBoxLayout *layout, const QString &label, QTime (AppState::*getter)() const,
                             void (AppState::*setter)(const QTime &))
{
    auto *edit = new QTimeEdit;
    edit->setDisplayFormat(QStringLiteral("hh:mm"));
    addLabelledRow(layout, label, edit);
    connect(edit, &QTimeEdit::timeChanged, this, [this, setter](const QTime &time) { (m_state.*setter)(time); });
    m_refreshers.append([this, edit, getter] {
        // An equal time is left alone, so a field being typed in keeps its cursor and section.
        const QTime stored = (m_state.*getter)();
        if (edit->time() != stored) {
            const QSignalBlocker blocker(edit);
            edit->setTime(stored);
        }
    });
}

void ScheduleTab::addPercentSpin(QVBoxLayout *layout, const QString &label, int (AppState::*getter)() const,
                                 void (AppState::*setter)(const int &))
{
    auto *spin = new QSpinBox;
    spin->setRange(0, 100);
    addLabelledRow(layout, label, spin);
    connect(spin, &QSpinBox::valueChanged, this, [this, setter](int value) { (m_state.*setter)(value); });
    m_refreshers.append([this, spin, getter] {
        const int stored = (m_state.*getter)();
        if (spin->value() != stored) {
            const QSignalBlocker blocker(spin);
            spin->setValue(stored);
        }
    });
}
