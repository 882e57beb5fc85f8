#include "fractal/ParameterText.h"

#include <cmath>
#include <cstddef>

QString WriteParameterText(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // A negative value that rounds to zero is shown as zero: "-0.00000" would read back as -0, which Qt writes
    // without the sign, so the field's text would not survive its own round trip.
    if (value < 0.0) {
        const QString zero = plain.toString(0.0, 'f', 5);
        if (plain.toString(-value, 'f', 5) == zero) {
            return zero;
        }
    }
    return plain.toString(value, 'f', 5);
}

namespace {
// "0.641" reads as 641 where the point groups thousands; no one groups a leading zero, so such a text is taken
// as a decimal fraction.
bool groupsALeadingZero(const QString& text, const QLocale& locale)
{
    QString digits = text.trimmed();
    const QString signs[] = {locale.negativeSign(), locale.positiveSign(), QStringLiteral("-"), QStringLiteral("+")};
    for (const QString& sign : signs) {
        if (!sign.isEmpty() && digits.startsWith(sign)) {
            digits.remove(0, sign.size());
            break;
        }
    }
    return digits.startsWith(locale.zeroDigit() + locale.groupSeparator());
}
}

std::optional<double> ReadParameterText(const QString& text, const QLocale& locale)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    double value = locale.toDouble(text, &ok);
    if (ok && groupsALeadingZero(text, locale)) {
        ok = false;
    }
    if (!ok) {
        // Some locales (Hebrew, Arabic, Persian, ...) write a direction mark before the minus sign that their own
        // reading then rejects; without the marks the text reads as it shows.
        QString unmarked = text;
        unmarked.remove(QChar(0x200E)).remove(QChar(0x200F)).remove(QChar(0x061C));
        if (unmarked.size() != text.size()) {
            value = locale.toDouble(unmarked, &ok);
        }
    }
    if (!ok) {
        // A point is read as the decimal sign in every locale, as people type it wherever they live. Only where
        // the locale's own reading failed, so "1.000" stays a thousand in Italian; no grouping in this reading.
        QLocale plain = QLocale::c();
        plain.setNumberOptions(QLocale::RejectGroupSeparator);
        value = plain.toDouble(text, &ok);
    }
    // An infinite or NaN c would give the renderers undefined colours.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

ParameterPoint PresetAsShown(int number, const QLocale& locale)
{
    const ParameterPoint& preset = Presets[std::size_t(number - 1)];
    // Every written text reads back, so the fallback to the table's value is never taken.
    const auto asShown = [&locale](double value) {
        return ReadParameterText(WriteParameterText(value, locale), locale).value_or(value);
    };
    return {asShown(preset.Cx), asShown(preset.Cy)};
}

QString WriteQualityText(Quality quality)
{
    return quality == Quality::High ? QStringLiteral("high") : QStringLiteral("low");
}

std::optional<Quality> ReadQualityText(QStringView text)
{
    if (text == u"high") {
        return Quality::High;
    }
    if (text == u"low") {
        return Quality::Low;
    }
    return std::nullopt;
}
