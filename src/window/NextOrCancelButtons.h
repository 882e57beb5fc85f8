#pragma once

#include <QDialogButtonBox>

class QDialog;

// "Avanti…" (the default, accepting) and "Annulla" (rejecting), the buttons of the window's choosers that lead on to
// a file dialog.
QDialogButtonBox* NextOrCancelButtons(QDialog* dialog);
