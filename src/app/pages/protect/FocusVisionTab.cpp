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

FocusVisionTab::FocusVisionTab(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_binder(new PreferenceBinder(state, this)),
      m_chooseColor(
          [this](const QString &title, const QColor &current) { return QColorDialog::getColor(current, this, title); })
{
    QGridLayout *grid = ProtectPage::makeTabGrid(this);
    grid->addWidget(createFocusCard(), 0, 0);
    grid->addWidget(createEyeTestingCard(), 0, 1);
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
        card, QStringLiteral("Focus Read / Blur"),
        QStringLiteral("Keeps a horizontal band around the cursor clear while the rest of the screen is dimmed."),
        {QStringLiteral("Turn on the overlay, then choose \"Focus Read\" to keep the band under the cursor readable or "
                        "\"Focus Blur\" to darken it."),
         QStringLiteral("Dim strength controls how much the area outside the band is dimmed."),
         QStringLiteral("Band height sets how tall the clear strip is, and Dim colour sets the tint of the dimmed "
                        "part."),
         QStringLiteral("This helps when you read long documents or work through tall spreadsheets.")}));
    layout->addWidget(makeLabel(QStringLiteral("A reading band follows your cursor and dims the rest of the screen. "
                                               "Helps with long documents and spreadsheets."),
                                QStringLiteral("MutedText"), true));

    auto *enabled = new QCheckBox(QStringLiteral("Enable focus overlay"));
    layout->addWidget(enabled);
    m_binder->check(enabled, Pref::focusEnabled);

    auto *mode = new QComboBox;
    mode->setAccessibleName(QStringLiteral("Mode"));
    addLabelledRow(layout, QStringLiteral("Mode"), mode);
    m_binder->choice<QString>(mode, Pref::focusMode, {QStringLiteral("Focus Read"), QStringLiteral("Focus Blur")},
                              {QStringLiteral("read"), QStringLiteral("blur")});

    const LabelledSlider strength = addLabelledSlider(layout, QStringLiteral("Dim strength"));
    m_binder->slider(strength.slider, Pref::focusTransparencyPercent, strength.value, QStringLiteral("%1%"));

    auto *height = new QSpinBox;
    height->setSuffix(QStringLiteral(" px"));
    height->setAccessibleName(QStringLiteral("Band height"));
    addLabelledRow(layout, QStringLiteral("Band height"), height);
    m_binder->spin(height, Pref::focusHeightPixels);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_dimColor = makeButton(QStringLiteral("Dim colour"), QStringLiteral("SecondaryAction"));
    connect(m_dimColor, &QPushButton::clicked, this, &FocusVisionTab::chooseDimColor);
    m_reset = makeButton(QStringLiteral("Reset Defaults"), QStringLiteral("SecondaryAction"));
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
    const QColor chosen = m_chooseColor(QStringLiteral("Focus dim colour"), m_state.focusColor());
    if (chosen.isValid()) {
        m_state.setFocusColor(chosen);
        showDimColor();
    }
}

void FocusVisionTab::showDimColor()
{
    QPixmap swatch(16, 16);
    swatch.fill(m_state.focusColor());
    m_dimColor->setIcon(QIcon(swatch));
}

QWidget *FocusVisionTab::createEyeTestingCard()
{
    QVBoxLayout *layout = makeCardLayout();
    layout->addWidget(makeSectionHeader(
        this, QStringLiteral("Eye Testing"),
        QStringLiteral("Simple self-check tests that help you notice changes in your vision."),
        {QStringLiteral("The Amsler grid checks central vision: look at the centre dot and note any wavy, blurred or "
                        "missing lines."),
         QStringLiteral("The astigmatism test shows lines in different directions; lines that look darker or sharper "
                        "than the others can be a sign."),
         QStringLiteral("The visual acuity test shows an E that shrinks each round; say which way it opens, like "
                        "reading a Snellen chart."),
         QStringLiteral("The colour vision test hides a number in a plate of dots, the classic way red-green colour "
                        "deficiency is screened."),
         QStringLiteral("These tests are only a rough guide and cannot replace a visit to an eye doctor.")}));
    layout->addWidget(makeLabel(QStringLiteral("Four self-check tests are available as desktop dialogs."),
                                QStringLiteral("MutedText"), true));
    m_visionButtons =
        makeVisionTestButtons({QStringLiteral("Open Amsler Grid"), QStringLiteral("Open Astigmatism Test"),
                               QStringLiteral("Open Visual Acuity Test"), QStringLiteral("Open Color Vision Test")},
                              this, [this](VisionTest test) { emit visionTestRequested(test); });
    for (QPushButton *button : m_visionButtons) {
        layout->addWidget(button);
    }
    return makeCard(layout);
}
