#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// A box of the window's, as its help and its About box are: it does not block the window, so that a drawing in
// progress goes on, shows rich text beside the window's icon and goes when closed. Asked for again while it is open,
// the open box comes forward and no other is made: nullptr then.
QMessageBox* NewWindowBox(QWidget* window, const QString& name, const QString& title);
