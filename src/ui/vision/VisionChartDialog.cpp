/*
 * Builds the modal dialog for one static chart: the chart value picks the title and instruction,
 * the shared self-test layout puts them above a VisionPreview of that chart, and a right-aligned
 * Close button accepts the dialog.
 */
#include "ui/vision/VisionChartDialog.h"

#include "ui/vision/VisionQuizDialog.h"
#include "ui/widgets/UiBuilders.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

VisionChartDialog::VisionChartDialog(VisionPreview::Chart chart, QWidget *parent) : QDialog(parent)
{
    // Any chart other than AmslerGrid gets the astigmatism texts.
    const bool amsler = chart == VisionPreview::AmslerGrid;
    const QString title = amsler ? tr("Amsler Grid") : tr("Astigmatism Test");
    const QString instruction =
        amsler ? tr("Cover one eye and focus on the center dot. If lines seem wavy, blurry, or missing, "
                    "consult an eye doctor.")
               : tr("Cover one eye and focus on the center. If some lines appear darker or blurrier, "
                    "follow up with an eye doctor.");
    setWindowTitle(title);
    setObjectName(QStringLiteral("DialogRoot"));
    setModal(true);
    // Created without a parent; makeVisionTestLayout adds it to the dialog's layout, which
    // reparents it to the dialog.
    m_preview = new VisionPreview(chart);
    QVBoxLayout *layout = makeVisionTestLayout(this, title, instruction, m_preview, 14);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_close = makeButton(tr("Close"), QStringLiteral("PrimaryAction"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(m_close);
    layout->addLayout(row);
    resizeDialog(this, QSize(440, 520));
}
