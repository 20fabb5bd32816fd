#include "app/pages/protect/FocusVisionTab.h"

#include "app/pages/ProtectPage.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/UiBuilders.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FocusVisionTab::FocusVisionTab(QWidget *parent) : QWidget(parent)
{
    QGridLayout *grid = ProtectPage::makeTabGrid(this);
    grid->addWidget(createEyeTestingCard(), 0, 1);
    grid->setRowStretch(1, 1);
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
