#pragma once

#include <QString>

// The tooltip of the Cx or Cy field ("Cx" or "Cy") while its text reads, and while it does not, with the value
// that the parameter keeps.
QString FieldTooltip(const QString& parameter);
QString UnreadFieldTooltip(const QString& parameter, double kept);

// The tooltip of preset button 1 to 5: its c in the locale's form, as the fields will show it.
QString PresetTooltip(int number);
