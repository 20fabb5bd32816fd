/*
 * Builds the Filter tab from three cards placed in the Protect page's two-column grid: filter
 * controls and the colour palette side by side, the display card across both columns below.
 * Sliders and checkboxes are bound to preferences through a PreferenceBinder owned by the tab,
 * while the palette chips are plain checkable buttons kept in m_chips, with their colours in
 * m_chipColors at the same index. Clicking a chip checks only that chip and stores its colour in
 * AppState. refreshFromState lets the binder rewrite the bound controls, then checks the chip
 * whose colour matches the stored one.
 */
#include "app/pages/protect/FilterTab.h"

#include "app/pages/ProtectPage.h"
#include "state/AppState.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/PreferenceBinder.h"
#include "ui/widgets/UiBuilders.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

FilterTab::FilterTab(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_binder(new PreferenceBinder(state, this))
{
    QGridLayout *grid = ProtectPage::makeTabGrid(this);
    grid->addWidget(createFilterControlsCard(), 0, 0);
    grid->addWidget(createModePaletteCard(), 0, 1);
    grid->addWidget(createDisplayCard(), 1, 0, 1, 2);
    // Row 2 is empty and takes the leftover height, keeping the cards at the top.
    grid->setRowStretch(2, 1);
    // Called last, once every bound control and chip exists, so the tab shows the stored settings
    // from the start.
    refreshFromState();
}

QWidget *FilterTab::createFilterControlsCard()
{
    QVBoxLayout *layout = makeCardLayout();
    GlassCard *card = makeCard(layout, true);
    const QString title = tr("Filter Controls");
    layout->addWidget(makeSectionHeader(
        this, title, tr("Adjust how strong the blue-light filter is and how much the screen is dimmed."),
        {tr("Filter intensity softens the blue light. Higher values look warmer and reduce eye strain."),
         tr("Screen dimming lowers overall brightness without changing the colours."),
         tr("Both apply live to every screen through a transparent overlay, so you see the change "
            "while you drag."),
         tr("Use \"Toggle Live Filter\" to switch the whole filter on or off, and \"Reset Defaults\" to "
            "start over.")}));
    layout->addWidget(
        makeLabel(tr("These controls now drive a real desktop overlay, so the filter changes live on your screen."),
                  QStringLiteral("MutedText"), true));

    // Starts with the overlay description until setFilterPath reports the path actually in use.
    m_pathLabel = makeLabel(FilterOverlayController::describe(FilterOverlayController::Path::Overlays),
                            QStringLiteral("MutedText"), true);
    layout->addWidget(m_pathLabel);

    // addSliderRow fills m_intensityValue through its reference parameter, so the value label
    // exists before it is bound.
    m_intensitySlider = addSliderRow(layout, tr("Filter intensity"), Pref::filterIntensity, m_intensityValue);
    m_dimmingSlider = addSliderRow(layout, tr("Screen dimming"), Pref::dimmingStrength, m_dimmingValue);
    m_breakReminderCheck = addCheck(layout, tr("20-20-20 break reminders"), Pref::breakReminderEnabled);
    m_autoPauseCheck = addCheck(layout, tr("Auto pause for full-screen apps"), Pref::autoPauseEnabled);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_testBreakButton = makeButton(tr("Test 20-20-20"), QStringLiteral("SecondaryAction"));
    connect(m_testBreakButton, &QPushButton::clicked, this, &FilterTab::testBreakReminderRequested);
    m_toggleFilterButton = makeButton(tr("Toggle Live Filter"), QStringLiteral("SecondaryAction"));
    connect(m_toggleFilterButton, &QPushButton::clicked, this, &FilterTab::toggleProtectionRequested);
    m_resetButton = makeButton(tr("Reset Defaults"), QStringLiteral("SecondaryAction"));
    // Reset goes straight to AppState; unlike the other two buttons it emits no signal.
    connect(m_resetButton, &QPushButton::clicked, this, [this] { m_state.resetFilterDefaults(); });
    buttons->addWidget(m_testBreakButton);
    buttons->addWidget(m_toggleFilterButton);
    buttons->addWidget(m_resetButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return card;
}

void FilterTab::setFilterPath(FilterOverlayController::Path path)
{
    m_pathLabel->setText(FilterOverlayController::describe(path));
}

QWidget *FilterTab::createModePaletteCard()
{
    QVBoxLayout *layout = makeCardLayout();
    GlassCard *card = makeCard(layout, false);
    layout->addWidget(
        makeSectionHeader(this, tr("Mode Palette"), tr("Ready-made colour presets you can apply with one click."),
                          {tr("Each button applies a preset combination of colour temperature and dimming for a common "
                              "situation."),
                           tr("Examples are Reading, Movie, Work, Sleep, Relax and Dim."),
                           tr("Pick the one that matches what you are doing, then fine-tune it with the sliders if you "
                              "like.")}));
    layout->addWidget(makeLabel(tr("The preset names and colors come from the Android filter palette."),
                                QStringLiteral("MutedText"), true));
    auto *chips = new QGridLayout;
    chips->setSpacing(10);
    // One chip per mode in the modes' order, two per row: mode i goes to row i / 2, column i % 2,
    // so six modes fill three rows.
    const QList<ColorMode> modes = m_state.colorModes();
    for (int i = 0; i < modes.size(); ++i) {
        chips->addWidget(createPaletteButton(modes[i].name, modes[i].color), i / 2, i % 2);
    }
    layout->addLayout(chips);
    layout->addStretch(1);
    return card;
}

QWidget *FilterTab::createDisplayCard()
{
    QVBoxLayout *layout = makeCardLayout();
    GlassCard *card = makeCard(layout, false);
    layout->addWidget(
        makeSectionHeader(this, tr("Display"), tr("Fine-tune how the filter is applied to the screen."),
                          {tr("Smooth transitions fade the filter in and out instead of changing it instantly."),
                           tr("Wider colour-temperature range unlocks the full 0K to 10000K span for finer warm/cool "
                              "control."),
                           tr("Wider brightness range unlocks the full 0 to 100 dimming span.")}));
    layout->addWidget(makeLabel(tr("How the filter is applied to the screen."), QStringLiteral("MutedText"), true));

    m_smoothCheck = addCheck(layout, tr("Enable smooth transitions"), Pref::smoothTransitionEnabled);
    m_wideColorCheck =
        addCheck(layout, tr("Use wider colour temperature range (0K – 10000K)"), Pref::wideColorRangeEnabled);
    m_wideBrightnessCheck =
        addCheck(layout, tr("Use wider brightness range (0 – 100)"), Pref::wideBrightnessRangeEnabled);
    return card;
}

QPushButton *FilterTab::createPaletteButton(const QString &name, const QColor &colour)
{
    auto *chip = new QPushButton(ColorMode::displayName(name));
    chip->setCheckable(true);
    chip->setObjectName(QStringLiteral("PaletteChip"));
    // The object name limits the rule to this chip; its mode colour shows as a 5-pixel left
    // border.
    chip->setStyleSheet(QStringLiteral("QPushButton#PaletteChip { border-left: 5px solid %1; }").arg(colour.name()));
    m_chips.append(chip);
    m_chipColors.append(colour);
    // The colour is captured by value. selectChip runs first, re-checking this chip even when the
    // click had toggled an already-checked chip off, then the colour is stored.
    connect(chip, &QPushButton::clicked, this, [this, chip, colour] {
        selectChip(chip);
        m_state.setSelectedFilterColor(colour);
    });
    return chip;
}

QCheckBox *FilterTab::addCheck(QBoxLayout *layout, const QString &text, const Preference<bool> &preference)
{
    auto *check = new QCheckBox(text);
    layout->addWidget(check);
    // The checkbox is placed in the layout before binding; the binder hands back the same
    // checkbox.
    return m_binder->check(check, preference);
}

QSlider *FilterTab::addSliderRow(QBoxLayout *layout, const QString &label, const Preference<int> &preference,
                                 QLabel *&valueLabel)
{
    // The label sits left and the value label right on one row, with the slider on its own line
    // below.
    auto *row = new QHBoxLayout;
    row->addWidget(makeLabel(label, QStringLiteral("MutedText")));
    row->addStretch(1);
    valueLabel = makeLabel(QString(), QStringLiteral("MutedText"));
    row->addWidget(valueLabel);
    layout->addLayout(row);

    auto *slider = new QSlider(Qt::Horizontal);
    layout->addWidget(slider);
    return m_binder->slider(slider, preference, valueLabel);
}

// Passing nullptr unchecks every chip. Each chip's signals are blocked, so these programmatic
// changes emit no toggled signal.
void FilterTab::selectChip(QPushButton *chip)
{
    for (QPushButton *other : std::as_const(m_chips)) {
        const QSignalBlocker blocker(other);
        other->setChecked(other == chip);
    }
}

void FilterTab::refreshFromState()
{
    // The bound sliders and checkboxes are rewritten first; the chips are not bound and are synced
    // below.
    m_binder->refresh();

    // The chip of the colour in use is the checked one (the first, should two modes share a colour); a colour
    // outside the palette leaves every chip unchecked.
    const int index = m_chipColors.indexOf(m_state.selectedFilterColor());
    selectChip(index >= 0 ? m_chips.at(index) : nullptr);
}
