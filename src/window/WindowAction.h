#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QWidget;

// An action of the window, owned by it. Its keys, where it has any, work while the window is the active one,
// whichever of its controls has the focus, except that a text field with the focus keeps the keys it edits with
// (Ctrl+C copies the field's text). An action without keys is reached from a menu only.
QAction* MakeWindowAction(QWidget& window, const QString& text, const QKeySequence& keys = QKeySequence());
