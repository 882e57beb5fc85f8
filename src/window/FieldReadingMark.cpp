#include "window/FieldReadingMark.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>

void ShowFieldReading(QLineEdit* field, bool read, const QString& tooltip)
{
    QPalette colours = field->palette();
    colours.setColor(QPalette::Text, read ? QColor(255, 0, 0) : QColor(128, 0, 0));
    field->setPalette(colours);
    field->setToolTip(tooltip);
}
