/*
 * Lays out the shared top of the account dialogs and makes their status labels.
 * buildAccountDialogFrame gives the dialog its layout, so it has to be called once per dialog,
 * before any other layout is set on it.
 */
#include "ui/account/AccountDialogFrame.h"

#include "ui/widgets/UiBuilders.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

QVBoxLayout *buildAccountDialogFrame(QDialog *dialog, const QString &windowTitle, int minimumWidth,
                                     const QString &heading, const QString &introduction)
{
    dialog->setObjectName(QStringLiteral("DialogRoot"));
    dialog->setWindowTitle(windowTitle);
    dialog->setMinimumWidth(minimumWidth);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(26, 24, 26, 24);
    layout->setSpacing(12);
    layout->addWidget(makeLabel(heading, QStringLiteral("PageTitle")));
    layout->addWidget(makeLabel(introduction, QStringLiteral("MutedText"), true));
    return layout;
}

QLabel *makeStatusLabel()
{
    // Starts empty; each dialog fills it later with setText.
    return makePlainLabel(QString(), QStringLiteral("MutedText"), true);
}
