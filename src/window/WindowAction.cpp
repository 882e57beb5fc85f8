#include "window/WindowAction.h"

#include <QAction>
#include <QWidget>

QAction* MakeWindowAction(QWidget& window, const QString& text, const QKeySequence& keys)
{
    auto* action = new QAction(text, &window);
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        window.addAction(action);
    }
    return action;
}
