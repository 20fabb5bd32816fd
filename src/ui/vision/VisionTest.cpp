#include "ui/vision/VisionTest.h"

#include "ui/vision/AcuityTestDialog.h"
#include "ui/vision/ColorVisionDialog.h"
#include "ui/vision/VisionChartDialog.h"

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
    return nullptr;
}
