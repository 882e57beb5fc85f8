/*
 * Builds the progress dialog of a long job; the caller feeds it values and closes it.
 */
#include "window/JobProgressDialog.h"

#include <QProgressDialog>

QProgressDialog* MakeJobProgressDialog(QWidget* parent, const QString& name, const QString& title,
                                       const QString& label)
{
    auto* dialog = new QProgressDialog(parent);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setLabelText(label);
    dialog->setCancelButtonText(QStringLiteral("Annulla"));
    dialog->setRange(0, JobProgressSteps);
    dialog->setWindowModality(Qt::NonModal);
    // With either left on, reaching the last step would reset or hide the dialog before the job's
    // end.
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setMinimumDuration(0);
    return dialog;
}
