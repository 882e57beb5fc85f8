/*
 * Finds a box by its object name or builds one, unshown, for the caller to fill.
 */
#include "window/WindowBox.h"

#include <QIcon>
#include <QMessageBox>

QMessageBox* NewWindowBox(QWidget* window, const QString& name, const QString& title)
{
    if (auto* open = window->findChild<QMessageBox*>(name, Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return nullptr;
    }
    auto* box = new QMessageBox(window);
    box->setObjectName(name);
    // Deleting the closed box lets findChild find none, so the next request builds anew.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(title);
    box->setIconPixmap(window->windowIcon().pixmap(32, 32));
    box->setTextFormat(Qt::RichText);
    return box;
}
