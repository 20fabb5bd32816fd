#pragma once

#include <QList>
#include <QString>

class GlassCard;
class QDialog;
class QSize;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QScrollArea;
class QSlider;
class QVBoxLayout;
class QWidget;

// Small building blocks every page and dialog uses; their looks come from the style names of AppTheme.
GlassCard *makeCard(QLayout *layout, bool strong = false);
// The inner layout of a card: 22 px margins on every side.
QVBoxLayout *makeCardLayout(int spacing = 12);
// A push button styled by the given style name ("PrimaryAction", "SecondaryAction", ...).
QPushButton *makeButton(const QString &text, const QString &objectName);
QLabel *makeLabel(const QString &text, const QString &objectName, bool wordWrap = false);
// A label for text that comes from outside (a service, a server): shown as it is, never read as markup.
QLabel *makePlainLabel(const QString &text, const QString &objectName, bool wordWrap = false);
// A "MutedText" label and its control side by side, added to the layout; the control is named after the label
// (accessible name).
QHBoxLayout *addLabelledRow(QVBoxLayout *layout, const QString &label, QWidget *control);
// A horizontal slider under a row with its label and its value's label (named "<label> value"); both named after
// the label.
struct LabelledSlider {
    QSlider *slider;
    QLabel *value;
};
LabelledSlider addLabelledSlider(QVBoxLayout *layout, const QString &label);
QWidget *makeSectionHeader(QWidget *parent, const QString &title, const QString &summary, const QList<QString> &lines);
QPushButton *makeInfoButton(QWidget *parent, const QString &title, const QString &summary, const QList<QString> &lines);
// Gives a dialog its designed size, made taller when its word-wrapped texts need more room at that width,
// and keeps it from being made narrower (narrower texts would wrap onto more lines than there is room for).
void resizeDialog(QDialog *dialog, const QSize &designed);
// Makes a dialog tall enough for its word-wrapped texts at its current width, after a text or a visible part
// changed; it never shrinks. Qt sizes windows by their contents' minimum, which leaves wrapped lines out.
void growDialogToFit(QDialog *dialog);
// A thin horizontal separator line (style name "line").
QFrame *makeSeparator();
// A scroll area without a frame that resizes the page inside it.
QScrollArea *wrapPage(QWidget *page);
// A page's title ("PageTitle") above its word-wrapped subtitle ("PageSubtitle"), spacing 4.
QWidget *makePageHeader(const QString &title, const QString &subtitle);
void showFeatureHelp(QWidget *parent, const QString &title, const QString &summary, const QList<QString> &lines);
