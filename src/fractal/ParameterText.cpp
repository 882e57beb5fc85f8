#include "ParameterText.h"

#include <cmath>

QString WriteParameterText(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', 5);
}

std::optional<double> ReadParameterText(const QString& text, const QLocale& locale)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    // An infinite or NaN c would give the renderers undefined colours.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}
