/*
 * Composes the Italian tooltips; numbers go through WriteParameterText with the default locale.
 */
#include "window/WindowTooltips.h"

#include "fractal/FractalParameters.h"
#include "fractal/ParameterText.h"

#include <QLocale>

#include <cstddef>

namespace {
// c = x + yi with both parts as the fields show them, the sign of the imaginary part in front of it.
QString cText(const ParameterPoint& c)
{
    const QLocale locale;
    // Only the magnitude is written, as the sign stands apart: a Cy of -0.3 gives "- 0.3i", not "+
    // -0.3i".
    const QString imaginary = WriteParameterText(c.Cy < 0.0 ? -c.Cy : c.Cy, locale);
    const QString sign = c.Cy < 0.0 ? QStringLiteral("-") : QStringLiteral("+");
    return QStringLiteral("c = %1 %2 %3i").arg(WriteParameterText(c.Cx, locale), sign, imaginary);
}
}

QString FieldTooltip(const QString& parameter)
{
    // Any name but "Cx" is taken for the imaginary part.
    const QString part = parameter == QLatin1String("Cx") ? QStringLiteral("reale") : QStringLiteral("immaginaria");
    return QStringLiteral("Parte %1 di c (%2); Invio disegna anteprima e scena").arg(part, parameter);
}

QString UnreadFieldTooltip(const QString& parameter, double kept)
{
    return QStringLiteral("Il testo non si legge come numero: %1 resta %2")
        .arg(parameter, WriteParameterText(kept, QLocale()));
}

QString PresetTooltip(int number)
{
    // Buttons count from 1, Presets from 0: button 5 reads Presets[4]. The number is not checked
    // here.
    return QStringLiteral("Esempio %1: %2").arg(number).arg(cText(Presets[std::size_t(number - 1)]));
}
