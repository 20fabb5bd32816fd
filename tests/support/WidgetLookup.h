#pragma once

#include <QString>
#include <QWidget>

// Finding a page's controls the way a user names them: by the label they carry (accessible name) or by
// their own text.
template <typename T> T *findNamed(QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>()) {
        if (widget->accessibleName() == name) {
            return widget;
        }
    }
    return nullptr;
}

template <typename T> T *findWithText(QWidget *root, const QString &text)
{
    for (T *widget : root->findChildren<T *>()) {
        if (widget->text() == text) {
            return widget;
        }
    }
    return nullptr;
}
