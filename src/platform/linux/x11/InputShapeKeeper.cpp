/*
 * Reapplies the window's empty input shape on every expose, through an event filter that lives as
 * the window's child.
 */
#include "platform/linux/x11/InputShapeKeeper.h"

#include "platform/linux/x11/X11WindowStacking.h"

#include <QEvent>
#include <QWindow>

void InputShapeKeeper::attach(QWindow *window)
{
    // Only direct children are searched, where attach places its keepers.
    if (window && !window->findChild<InputShapeKeeper *>(QString(), Qt::FindDirectChildrenOnly)) {
        new InputShapeKeeper(window);
    }
}

InputShapeKeeper::InputShapeKeeper(QWindow *window) : QObject(window)
{
    window->installEventFilter(this);
}

bool InputShapeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose) {
        X11WindowStacking::clearInputShape(static_cast<QWindow *>(watched));
    }
    // Returns false so the expose still reaches the window.
    return false;
}
