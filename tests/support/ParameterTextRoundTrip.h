#pragma once

#include "fractal/ParameterText.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <optional>

// What a field text must satisfy under a locale, shared by the fuzzer and the tests of its findings: a value
// read is finite, and the five-decimal text written for it reads back and is written again unchanged, since a
// field shows exactly that text and reads it back on every change. Gives the broken rule, or nothing.
inline std::optional<QString> CheckParameterTextRoundTrip(const QString& text, const QLocale& locale)
{
    const std::optional<double> value = ReadParameterText(text, locale);
    if (!value) {
        return std::nullopt;
    }
    if (!std::isfinite(*value)) {
        return QStringLiteral("reads as the non-finite value %1").arg(*value);
    }
    const QString written = WriteParameterText(*value, locale);
    const std::optional<double> reread = ReadParameterText(written, locale);
    if (!reread) {
        return QStringLiteral("its written form \"%1\" does not read back").arg(written);
    }
    const QString rewritten = WriteParameterText(*reread, locale);
    if (rewritten != written) {
        return QStringLiteral("its written form \"%1\" reads back as %2, which is written as \"%3\"")
            .arg(written)
            .arg(*reread)
            .arg(rewritten);
    }
    return std::nullopt;
}
