/*
 * Maps each VisionTest value to its dialog and builds the buttons that open them;
 * makeVisionTestButtons turns a button's index into its test, so the texts must come in enum
 * order.
 */
#include "ui/vision/VisionTest.h"

#include "ui/vision/AcuityTestDialog.h"
#include "ui/vision/ColorVisionDialog.h"
#include "ui/vision/VisionChartDialog.h"
#include "ui/widgets/UiBuilders.h"

#include <QPushButton>

std::unique_ptr<QDialog> createVisionTestDialog(VisionTest test, QWidget *parent)
{
    switch (test) {
    case VisionTest::AmslerGrid:
        return std::make_unique<VisionChartDialog>(VisionPreview::AmslerGrid, parent);
    case VisionTest::Astigmatism:
        return std::make_unique<VisionChartDialog>(VisionPreview::Astigmatism, parent);
    case VisionTest::VisualAcuity:
        return std::make_unique<AcuityTestDialog>(parent);
    case VisionTest::ColorVision:
        return std::make_unique<ColorVisionDialog>(parent);
    }
    // Reached only for a value outside the four enumerators, such as one cast from an int.
    return nullptr;
}

QList<QPushButton *> makeVisionTestButtons(const QStringList &texts, QObject *context,
                                           const std::function<void(VisionTest)> &open)
{
    QList<QPushButton *> buttons;
    for (int i = 0; i < texts.size(); ++i) {
        QPushButton *button = makeButton(texts.at(i), QStringLiteral("SecondaryAction"));
        // With more than four texts the fifth button carries value 4, for which
        // createVisionTestDialog returns null.
        const auto test = static_cast<VisionTest>(i);
        QObject::connect(button, &QPushButton::clicked, context, [open, test] { open(test); });
        buttons.append(button);
    }
    return buttons;
}
