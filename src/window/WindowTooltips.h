#pragma once

#include <QString>

class Frmice;

// The Italian tooltips of every control of the window; each preset's tooltip shows its c in the locale's form.
void SetWindowTooltips(Frmice& window);

// The tooltip of the Cx or Cy field ("Cx" or "Cy") while its text reads, and while it does not, with the value
// that the parameter keeps.
QString FieldTooltip(const QString& parameter);
QString UnreadFieldTooltip(const QString& parameter, double kept);
