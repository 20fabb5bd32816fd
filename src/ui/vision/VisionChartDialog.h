#pragma once

#include "ui/vision/VisionPreview.h"

#include <QDialog>

class QPushButton;

// A static chart to look at with one eye covered: the Amsler grid or the astigmatism chart.
class VisionChartDialog : public QDialog {
    Q_OBJECT

public:
    explicit VisionChartDialog(VisionPreview::Chart chart, QWidget *parent = nullptr);

    VisionPreview *preview() const { return m_preview; }
    QPushButton *closeButton() const { return m_close; }

private:
    VisionPreview *m_preview = nullptr;
    QPushButton *m_close = nullptr;
};
