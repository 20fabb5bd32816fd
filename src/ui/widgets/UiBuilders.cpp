/*
 * Builds the common widgets and layouts, giving each an object name that the style sheet matches
 * to style it. Most are created without a parent and are owned by whatever layout or widget the
 * caller adds them to. makeInfoButton, and makeSectionHeader through it, connect a click to
 * showFeatureHelp, which builds and runs a modal dialog from the same title, summary and lines.
 * resizeDialog applies a designed size and then calls growDialogToFit, which measures the dialog's
 * layout at its current width and only ever makes it taller.
 */
#include "ui/widgets/UiBuilders.h"

#include "ui/widgets/GlassCard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

GlassCard *makeCard(QLayout *layout, bool strong)
{
    // The card takes over the given layout; what `strong` changes is up to GlassCard.
    auto *card = new GlassCard;
    card->setStrong(strong);
    card->setLayout(layout);
    return card;
}

QVBoxLayout *makeCardLayout(int spacing)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(spacing);
    return layout;
}

QPushButton *makeButton(const QString &text, const QString &objectName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    return button;
}

QLabel *makeLabel(const QString &text, const QString &objectName, bool wordWrap)
{
    // QLabel's default text format may read the text as rich text; makePlainLabel switches that
    // off.
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setWordWrap(wordWrap);
    return label;
}

QLabel *makePlainLabel(const QString &text, const QString &objectName, bool wordWrap)
{
    QLabel *label = makeLabel(text, objectName, wordWrap);
    // Markup in the text is shown as typed rather than interpreted.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QHBoxLayout *addLabelledRow(QVBoxLayout *layout, const QString &label, QWidget *control)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(makeLabel(label, QStringLiteral("MutedText")));
    // The stretch pushes the control to the row's right edge.
    row->addStretch(1);
    row->addWidget(control);
    // Screen readers name the control after the label, since the label is not set as its buddy.
    control->setAccessibleName(label);
    layout->addLayout(row);
    return row;
}

LabelledSlider addLabelledSlider(QVBoxLayout *layout, const QString &label)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(makeLabel(label, QStringLiteral("MutedText")));
    row->addStretch(1);
    // The value label starts empty; nothing here sets its text.
    auto *value = makeLabel(QString(), QStringLiteral("MutedText"));
    // Free functions have no tr(), so texts are translated under the "UiBuilders" context.
    value->setAccessibleName(QCoreApplication::translate("UiBuilders", "%1 value").arg(label));
    row->addWidget(value);
    layout->addLayout(row);
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setAccessibleName(label);
    layout->addWidget(slider);
    return {slider, value};
}

QPushButton *makeInfoButton(QWidget *parent, const QString &title, const QString &summary, const QList<QString> &lines)
{
    // The button is created as a child of `parent`, which is also the parent of the help dialog it
    // opens.
    auto *button = new QPushButton(QStringLiteral("i"), parent);
    button->setObjectName(QStringLiteral("InfoIcon"));
    button->setFixedSize(22, 22);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(summary);
    // The lambda holds its own copies of the texts; the button as context object ends the
    // connection when the button is deleted.
    QObject::connect(button, &QPushButton::clicked, button,
                     [parent, title, summary, lines] { showFeatureHelp(parent, title, summary, lines); });
    return button;
}

QWidget *makeSectionHeader(QWidget *parent, const QString &title, const QString &summary, const QList<QString> &lines)
{
    auto *header = new QWidget(parent);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeLabel(title, QStringLiteral("SectionTitle"), false));
    layout->addStretch(1);
    // Adding the button to the header's layout makes it a child of the header, but its help dialog
    // still opens over `parent`.
    layout->addWidget(makeInfoButton(parent, title, summary, lines), 0, Qt::AlignTop);
    return header;
}

void resizeDialog(QDialog *dialog, const QSize &designed)
{
    // The designed width becomes the minimum, so the dialog cannot be narrowed below the width its
    // height was measured at.
    dialog->setMinimumWidth(designed.width());
    dialog->resize(designed);
    growDialogToFit(dialog);
}

void growDialogToFit(QDialog *dialog)
{
    QLayout *layout = dialog->layout();
    // Without a layout there is nothing to measure.
    if (!layout) {
        return;
    }
    dialog->ensurePolished(); // the style sheet's fonts decide how tall the texts are
    // Invalidating drops cached size hints so that the measurement reflects texts changed since
    // the last layout pass.
    layout->invalidate();
    // The window system keeps a window at least at its layout's minimum, which guesses the wrapped texts' heights
    // at another width; take whichever is taller.
    int needed = layout->totalMinimumSize().height();
    if (layout->hasHeightForWidth()) {
        // For example, a minimum of 200 px while the height-for-width at the current width gives
        // 260 px: 260 is needed, and a 240 px dialog grows to 260.
        needed = qMax(needed, layout->totalHeightForWidth(dialog->width()));
    }
    // A dialog already tall enough keeps its height.
    if (needed > dialog->height()) {
        dialog->resize(dialog->width(), needed);
    }
}

QFrame *makeSeparator()
{
    // Drawn by its style-sheet background alone: a frame shape would paint a bright line in the text colour.
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    return line;
}

QScrollArea *wrapPage(QWidget *page)
{
    auto *area = new QScrollArea;
    // A resizable widget follows the area's width; only height beyond the area scrolls.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    return area;
}

QWidget *makePageHeader(const QString &title, const QString &subtitle)
{
    auto *header = new QWidget;
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(makeLabel(title, QStringLiteral("PageTitle"), false));
    layout->addWidget(makeLabel(subtitle, QStringLiteral("PageSubtitle"), true));
    return header;
}

void showFeatureHelp(QWidget *parent, const QString &title, const QString &summary, const QList<QString> &lines)
{
    // The dialog lives on the stack: exec() runs a local event loop until it closes, and the
    // dialog is destroyed on return.
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("UiBuilders", "%1 - how it works").arg(title));
    dialog.setObjectName(QStringLiteral("DialogRoot"));
    dialog.setMinimumWidth(420);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(10);
    layout->addWidget(makeLabel(QCoreApplication::translate("UiBuilders", "%1 - how it works").arg(title),
                                QStringLiteral("SectionTitle"), true));
    layout->addWidget(makeLabel(summary, QStringLiteral("MutedText"), true));
    // The spacing and bullets appear only when there are lines.
    if (!lines.isEmpty()) {
        layout->addSpacing(4);
        for (const QString &line : lines) {
            // The bullet prefix goes through translation so that a language can change it.
            layout->addWidget(makeLabel(QCoreApplication::translate("UiBuilders", "•  %1").arg(line),
                                        QStringLiteral("MutedText"), true));
        }
    }
    // Close has the reject role, so rejected() is the only way out and exec() returns Rejected.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
}
