#include "support/ParameterTextRoundTrip.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

// Field texts that the fuzzer found breaking the round trip of the written form, and the seeds that lead it to
// the corners of the reading: the preset forms in both locales, grouping, the largest finite values, values that
// round to zero, special values. Each must hold in the C and in the Italian locale.
TEST(ParameterTextFuzzCasesTest, WrittenFormReadsBackAndStays)
{
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"-0.000001", "found by the fuzzer: a negative value that rounds to zero"},
        {"-1e-07", "found by the fuzzer: the same with an exponent"},
        {"-0.64100", "preset 1 as the C locale writes it"},
        {"-0,75598", "preset 3 as the Italian locale writes it"},
        {"1.234,5", "Italian grouping"},
        {"1e308", "a written form of 309 digits"},
        {"-1.7976931348623157e308", "the most negative finite value"},
        {"4.9e-324", "the smallest positive value"},
        {"0.000005", "a half at the fifth decimal"},
        {" 0.5 ", "surrounding spaces"},
        {"nan", "not a number"},
        {"-inf", "infinite"},
        {"1e309", "overflows to infinity"},
    };
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)};
    for (const Case& c : cases) {
        for (const QLocale& locale : locales) {
            const std::optional<QString> broken = CheckParameterTextRoundTrip(QString::fromUtf8(c.text), locale);
            EXPECT_FALSE(broken) << '"' << c.text << "\" (" << c.why << ") in locale " << locale.name().toStdString()
                                 << ": " << broken.value_or(QString()).toStdString();
        }
    }
}
