/*
 * Makes an action owned by the window. One with keys is also added to the window, because a
 * shortcut works only through a widget holding its action.
 */
#include "window/WindowAction.h"

#include <QAction>
#include <QWidget>

QAction* MakeWindowAction(QWidget& window, const QString& text, const QKeySequence& keys)
{
    auto* action = new QAction(text, &window);
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // Menus show the keys, whatever the platform's habit.
        action->setShortcutVisibleInContextMenu(true);
        window.addAction(action);
    }
    return action;
}
