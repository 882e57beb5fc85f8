#pragma once

#include <QString>

class QLineEdit;

// Shows quietly whether a parameter field's text reads: in the field's normal red when it does; in a dim red,
// with a tooltip that says so, when it does not.
void ShowFieldReading(QLineEdit* field, bool read, const QString& tooltip);
