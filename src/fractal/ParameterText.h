#pragma once

#include "fractal/FractalParameters.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

// The five-decimal form of Cx and Cy in the fields: "0.00000" with the locale's decimal sign, a leading minus
// for negative values and no grouping, e.g. -0.641 as "-0.64100".
QString WriteParameterText(double value, const QLocale& locale);

// The value a field text reads as under the locale; a text the locale rejects is read once more with a point
// as the decimal sign and no grouping ("-0.8" in Italian too). Empty texts, texts that are no number, and
// numbers that are infinite or NaN give nothing, so the parameter keeps its value. Every text that
// WriteParameterText produces reads back as the value it shows.
std::optional<double> ReadParameterText(const QString& text, const QLocale& locale);

// "high" or "low", as recipes, journey files and the renderer's --quality write the quality; a text that is neither,
// in any other case or with spaces too, gives nothing.
QString WriteQualityText(Quality quality);
std::optional<Quality> ReadQualityText(QStringView text);

// The c that preset button number (1 to 5) leaves in the parameters: each field shows its value in five decimals
// and reads that text back, so the parameter is what the text reads as, not the table's exact value.
ParameterPoint PresetAsShown(int number, const QLocale& locale);
