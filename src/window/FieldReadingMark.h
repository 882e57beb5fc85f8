#pragma once

#include <QColor>
#include <QString>

class QLineEdit;

// The frame that marks a field whose text does not read, inside the field's own border.
const QColor UnreadFrameColour(255, 255, 0);

// Shows whether a parameter field's text reads. The text keeps the field's normal colours either way, so that it
// stays as readable as ever; a text that does not read gets a frame of UnreadFrameColour and a tooltip that says
// so.
void ShowFieldReading(QLineEdit* field, bool read, const QString& tooltip);
