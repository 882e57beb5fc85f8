/*
 * Builds the button row of a dialog and wires it, so the caller only has to place the returned box
 * in a layout.
 */
#include "window/NextOrCancelButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* NextOrCancelButtons(QDialog* dialog)
{
    // The dialog is the parent and therefore deletes the box.
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* next = buttons->addButton(QStringLiteral("Avanti…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    next->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
