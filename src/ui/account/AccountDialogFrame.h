#pragma once

#include <QString>

class QDialog;
class QLabel;
class QVBoxLayout;

// The common frame of the account dialogs: the window's background ("DialogRoot"), window title, minimum width,
// margins 26/24 with spacing 12, the heading ("PageTitle") and a word-wrapped introduction ("MutedText"). Returns the
// layout to continue in.
QVBoxLayout *buildAccountDialogFrame(QDialog *dialog, const QString &windowTitle, int minimumWidth,
                                     const QString &heading, const QString &introduction);
// A word-wrapped "MutedText" label for texts from the account or the service, never read as markup.
QLabel *makeStatusLabel();
