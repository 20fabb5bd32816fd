/*
 * Builds the Focus & Vision tab as two cards side by side in the Protect page's tab grid. The
 * focus card hands each overlay control to one PreferenceBinder with its preference. The
 * eye-testing card's buttons forward the chosen test as visionTestRequested(). The dim colour is
 * not bound: it goes through the replaceable m_chooseColor to AppState, and showDimColor() paints
 * it onto the Dim colour button. refresh() reloads the bound controls and repaints that swatch, so
 * both cards must exist before it first runs.
 */
#include "app/pages/protect/FocusVisionTab.h"

#include "app/pages/ProtectPage.h"
#include "state/AppState.h"
#include "state/Preference.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/PreferenceBinder.h"
#include "ui/widgets/UiBuilders.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

// m_chooseColor starts as a modal QColorDialog parented to this tab and opened on the current
// colour; setColorChooser() replaces it.
FocusVisionTab::FocusVisionTab(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_binder(new PreferenceBinder(state, this)),
      m_chooseColor(
          [this](const QString &title, const QColor &current) { return QColorDialog::getColor(current, this, title); })
{
    QGridLayout *grid = ProtectPage::makeTabGrid(this);
    // The cards are built before refresh() because showDimColor() dereferences m_dimColor, which
    // only createFocusCard() creates; calling refresh() first would use a null pointer.
    grid->addWidget(createFocusCard(), 0, 0);
    grid->addWidget(createEyeTestingCard(), 0, 1);
    // Row 1 stays empty and takes all spare height, so both cards keep their natural height at the
    // top.
    grid->setRowStretch(1, 1);
    refresh();
}

void FocusVisionTab::refresh()
{
    m_binder->refresh();
    showDimColor();
}

QWidget *FocusVisionTab::createFocusCard()
{
    QVBoxLayout *layout = makeCardLayout();
    GlassCard *card = makeCard(layout);
    layout->addWidget(makeSectionHeader(
        card, tr("Focus Read / Blur"),
        tr("Keeps a horizontal band around the cursor clear while the rest of the screen is dimmed."),
        {tr("Turn on the overlay, then choose \"Focus Read\" to keep the band under the cursor readable or "
            "\"Focus Blur\" to darken it."),
         tr("Dim strength controls how much the area outside the band is dimmed."),
         tr("Band height sets how tall the clear strip is, and Dim colour sets the tint of the dimmed "
            "part."),
         tr("This helps when you read long documents or work through tall spreadsheets.")}));
    layout->addWidget(makeLabel(tr("A reading band follows your cursor and dims the rest of the screen. "
                                   "Helps with long documents and spreadsheets."),
                                QStringLiteral("MutedText"), true));

    auto *enabled = new QCheckBox(tr("Enable focus overlay"));
    layout->addWidget(enabled);
    m_binder->check(enabled, Pref::focusEnabled);

    auto *mode = new QComboBox;
    mode->setAccessibleName(tr("Mode"));
    addLabelledRow(layout, tr("Mode"), mode);
    // Display texts and stored values pair by position: picking "Focus Blur" stores "blur".
    m_binder->choice<QString>(mode, Pref::focusMode, {tr("Focus Read"), tr("Focus Blur")},
                              {QStringLiteral("read"), QStringLiteral("blur")});

    const LabelledSlider strength = addLabelledSlider(layout, tr("Dim strength"));
    // The format fills the label beside the slider, so a value of 40 reads "40%".
    m_binder->slider(strength.slider, Pref::focusTransparencyPercent, strength.value, QStringLiteral("%1%"));

    auto *height = new QSpinBox;
    height->setSuffix(tr(" px"));
    height->setAccessibleName(tr("Band height"));
    addLabelledRow(layout, tr("Band height"), height);
    m_binder->spin(height, Pref::focusHeightPixels);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_dimColor = makeButton(tr("Dim colour"), QStringLiteral("SecondaryAction"));
    connect(m_dimColor, &QPushButton::clicked, this, &FocusVisionTab::chooseDimColor);
    m_reset = makeButton(tr("Reset Defaults"), QStringLiteral("SecondaryAction"));
    // Only AppState is reset here; nothing in this lambda redraws the controls or the colour
    // swatch.
    connect(m_reset, &QPushButton::clicked, this, [this] { m_state.resetFocusDefaults(); });
    buttons->addWidget(m_dimColor);
    buttons->addWidget(m_reset);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return card;
}

void FocusVisionTab::chooseDimColor()
{
    // A cancelled dialog yields an invalid colour, which the check below turns into a no-op,
    // leaving the stored colour and the swatch as they were.
    const QColor chosen = m_chooseColor(tr("Focus dim colour"), m_state.focusColor());
    if (chosen.isValid()) {
        m_state.setFocusColor(chosen);
        // Repainted at once so the button shows the pick without waiting for refresh().
        showDimColor();
    }
}

void FocusVisionTab::showDimColor()
{
    // A fresh 16 by 16 pixmap is filled with the colour read from AppState on every call and set
    // as the button's icon.
    QPixmap swatch(16, 16);
    swatch.fill(m_state.focusColor());
    m_dimColor->setIcon(QIcon(swatch));
}

QWidget *FocusVisionTab::createEyeTestingCard()
{
    QVBoxLayout *layout = makeCardLayout();
    layout->addWidget(makeSectionHeader(
        this, tr("Eye Testing"), tr("Simple self-check tests that help you notice changes in your vision."),
        {tr("The Amsler grid checks central vision: look at the centre dot and note any wavy, blurred or "
            "missing lines."),
         tr("The astigmatism test shows lines in different directions; lines that look darker or sharper "
            "than the others can be a sign."),
         tr("The visual acuity test shows an E that shrinks each round; say which way it opens, like "
            "reading a Snellen chart."),
         tr("The colour vision test hides a number in a plate of dots, the classic way red-green colour "
            "deficiency is screened."),
         tr("These tests are only a rough guide and cannot replace a visit to an eye doctor.")}));
    layout->addWidget(
        makeLabel(tr("Four self-check tests are available as desktop dialogs."), QStringLiteral("MutedText"), true));
    // The callback receives the VisionTest of the pressed button and re-emits it as
    // visionTestRequested(), so this tab opens no dialog itself; the buttons are kept for
    // visionButtons().
    m_visionButtons = makeVisionTestButtons({tr("Open Amsler Grid"), tr("Open Astigmatism Test"),
                                             tr("Open Visual Acuity Test"), tr("Open Color Vision Test")},
                                            this, [this](VisionTest test) { emit visionTestRequested(test); });
    for (QPushButton *button : m_visionButtons) {
        layout->addWidget(button);
    }
    return makeCard(layout);
}
