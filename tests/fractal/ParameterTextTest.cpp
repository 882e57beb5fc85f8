/*
 * Checks that parameter values are written with five decimals in a locale's form and read back
 * from it. The locale tests run the same values through a range of locales, turn each text into
 * plain ASCII form and compare it with what the standard library's locale-free conversions give.
 * The remaining tests compare with fixed texts and values, among them the cases where a point is
 * accepted although the locale's decimal sign is a comma.
 */
#include "fractal/ParameterText.h"
#include "support/TextPrinting.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <charconv>
#include <optional>
#include <string>

namespace {
// The values the fields show: presets, map corners, and a few that test rounding, sign and grouping.
const double Values[] = {
    0.0,
    -0.641,
    0.347,
    -0.0151,
    -0.75598,
    1.25,
    -2.0,
    -2.0 + 370.0 / 149.0,
    1.25 - 370.0 / 149.0,
    1234.5,
    -0.000001,
    0.000004,
    0.000006,
    1e6,
    -1234567.891,
    0.123455,
    2.5e-6,
};

// The text in the C locale's form: ASCII digits, '.' and '-'.
std::string plainForm(const QString& text, const QLocale& locale)
{
    QString plain = text;
    // The sign is replaced as a whole string because it can be longer than one character, as where
    // a direction mark belongs to it.
    plain.replace(locale.negativeSign(), QStringLiteral("-"));
    plain.replace(locale.decimalPoint(), QStringLiteral("."));
    // A locale's ten digits are consecutive code points, so the zero is enough to convert them
    // all: with zero at U+0660, U+0663 is 3 places on and becomes '3'.
    const char32_t zero = locale.zeroDigit().toUcs4().value(0);
    QString digits;
    // Goes by code points and not by QChar, since a digit outside the basic plane takes two of
    // those.
    for (const char32_t character : plain.toUcs4()) {
        const bool localDigit = character >= zero && character <= zero + 9;
        digits += localDigit ? QChar(u'0' + char16_t(character - zero)) : QString::fromUcs4(&character, 1);
    }
    return digits.toStdString();
}

// The double nearest to a decimal text; from_chars, unlike strtod, ignores the C library's locale.
double nearestDouble(const std::string& decimal)
{
    // Stays 0.0 if nothing can be parsed. from_chars accepts a leading '-' but no spaces or '+',
    // so the text should come from plainForm.
    double value = 0.0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    return value;
}

// The value correctly rounded to five decimals, in the C locale's form.
std::string fiveDecimals(double value)
{
    // Ample for the values above: the longest result, -1234567.89100, has 14 characters.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 5);
    // to_chars writes no terminating null, so the end pointer gives the length.
    return std::string(text, result.ptr);
}

class ParameterTextLocaleTest : public testing::TestWithParam<const char*> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used in
    // this initialiser.
    QLocale locale{QString::fromLatin1(GetParam())};
};

TEST_P(ParameterTextLocaleTest, WritesFiveDecimalsWithTheLocaleDecimalSignAndNoGrouping)
{
    const QString groupSeparator = locale.groupSeparator();
    for (const double value : Values) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        const QString text = WriteParameterText(value, locale);
        SCOPED_TRACE("text " + text.toStdString());

        const qsizetype decimalSign = text.indexOf(locale.decimalPoint());
        ASSERT_GE(decimalSign, 0);
        // Counts what follows the decimal sign: for "-0.64100" that is 8 - 2 - 1 = 5.
        EXPECT_EQ(text.size() - decimalSign - locale.decimalPoint().size(), 5);
        EXPECT_EQ(text.count(locale.decimalPoint()), 1);
        // Where a locale has one sign for both uses, the text must contain it, and this check
        // would fail on a correct text.
        if (groupSeparator != locale.decimalPoint()) {
            EXPECT_FALSE(text.contains(groupSeparator));
        }
        const std::string plain = plainForm(text, locale);
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^-?[0-9]+\\.[0-9]{5}$")).match(QString::fromStdString(plain)).hasMatch())
            << plain;
        // The value rounded to five decimals, with a minus sign for negative values. Whether a negative value
        // that rounds to zero keeps its sign is open: both "-0.00000" and "0.00000" show zero.
        const std::string rounded = fiveDecimals(value);
        if (rounded == "-0.00000") {
            EXPECT_TRUE(plain == "-0.00000" || plain == "0.00000") << plain;
        } else {
            // Compares texts rather than numbers, so a wrong last digit or a missing zero shows.
            EXPECT_EQ(plain, rounded);
        }
    }
}

TEST_P(ParameterTextLocaleTest, ReadsBackExactlyTheValueItShows)
{
    for (const double value : Values) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        const QString text = WriteParameterText(value, locale);
        SCOPED_TRACE("text " + text.toStdString());
        const std::optional<double> read = ReadParameterText(text, locale);
        // Stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(read.has_value());
        // The expected value is that of the text shown, not the one written: 0.000006 is shown as
        // 0.00001 and must read back as 0.00001. A zero may come back with either sign, as -0.0 ==
        // 0.0.
        EXPECT_EQ(*read, nearestDouble(plainForm(text, locale)));
    }
}

TEST_P(ParameterTextLocaleTest, TextsThatAreNoFiniteNumberGiveNothing)
{
    // Holds lone signs and separators, which must fail even where they are the locale's own, words
    // for special values, and 1e999, which is beyond the largest double.
    const char* const texts[] = {
        "", "-", ",", ".", "abc", "1a", "--1", "inf", "-inf", "nan", "NaN", "infinity", "1e999", "-1e999",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadParameterText(QString::fromLatin1(text), locale).has_value());
    }
}

TEST_P(ParameterTextLocaleTest, ReadsTheFieldsStartText)
{
    // The ASCII zero must be read in each locale of the suite, also in one with its own digits. An
    // empty optional would not equal 0.0.
    EXPECT_EQ(ReadParameterText(QStringLiteral("0"), locale), 0.0);
}

// sv_SE writes the minus as U+2212; he_IL and ar_EG put a direction mark before it; ar_EG has its own digits.
INSTANTIATE_TEST_SUITE_P(Locales, ParameterTextLocaleTest,
                         testing::Values("C", "en_US", "it_IT", "de_DE", "fr_FR", "de_CH", "sv_SE", "he_IL", "ar_EG"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(ParameterTextTest, ExamplesInTheCAndItalianLocales)
{
    struct Case {
        double value;
        const char* c;
        const char* italian;
    };
    // 370 / 149 is about 2.48322, which gives 0.48322 from -2 and -1.23322 from 1.25. 1234.5 and
    // 1e6 would show any grouping.
    const Case cases[] = {
        {0.0, "0.00000", "0,00000"},
        {-0.641, "-0.64100", "-0,64100"},
        {-0.0151, "-0.01510", "-0,01510"},
        {-0.75598, "-0.75598", "-0,75598"},
        {-2.0, "-2.00000", "-2,00000"},
        {1.25, "1.25000", "1,25000"},
        {-2.0 + 370.0 / 149.0, "0.48322", "0,48322"},
        {1.25 - 370.0 / 149.0, "-1.23322", "-1,23322"},
        {1234.5, "1234.50000", "1234,50000"},
        {1e6, "1000000.00000", "1000000,00000"},
        {0.000006, "0.00001", "0,00001"},
    };
    const QLocale c = QLocale::c();
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    for (const Case& example : cases) {
        SCOPED_TRACE(example.c);
        EXPECT_EQ(WriteParameterText(example.value, c), QString::fromLatin1(example.c));
        EXPECT_EQ(WriteParameterText(example.value, italian), QString::fromLatin1(example.italian));
    }
}

TEST(ParameterTextTest, ReadsTheLocaleFormOnly)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    EXPECT_EQ(ReadParameterText(QStringLiteral("-0,5"), italian), -0.5);
    EXPECT_EQ(ReadParameterText(QStringLiteral("-0.5"), QLocale::c()), -0.5);
    // Equality is exact: reading must give the same double as the literal in the code.
    EXPECT_EQ(ReadParameterText(QStringLiteral("-0,64100"), italian), -0.641);
    EXPECT_EQ(ReadParameterText(QStringLiteral("0,48322"), italian), 0.48322);
}

// A point reads as the decimal sign where the locale's own reading rejects the text; where the locale reads it
// (as grouping), its reading stands.
TEST(ParameterTextTest, APointIsTheDecimalSignWhereTheLocaleRejectsIt)
{
    // An empty value means that the text must be refused.
    struct Case {
        const char* locale;
        const char* text;
        std::optional<double> value;
    };
    // In Italian "1.000" is valid grouping and gives 1000, while "-0.641" is expected as a decimal
    // although three digits follow the point. "1,000.5" and "1.5.2" fit neither reading. The
    // exchange goes one way only: "0,5" stays refused in en_US.
    const Case cases[] = {
        {"it_IT", "-0.8", -0.8},          {"it_IT", "0.48322", 0.48322},
        {"it_IT", "-0.64100", -0.641},    {"it_IT", " 1.5 ", 1.5},
        {"it_IT", "2.5e-3", 0.0025},      {"it_IT", "1.000", 1000.0},
        {"it_IT", "1.000,5", 1000.5},     {"it_IT", "-0.641", -0.641},
        {"it_IT", "0.123", 0.123},        {"it_IT", "0.123,5", std::nullopt},
        {"it_IT", "-0,8", -0.8},          {"it_IT", "1,000.5", std::nullopt},
        {"it_IT", "1.5.2", std::nullopt}, {"it_IT", "0.5,", std::nullopt},
        {"it_IT", "inf", std::nullopt},   {"de_DE", "-0.641", -0.641},
        {"de_DE", "12.345", 12345.0},     {"fr_FR", "-0.2", -0.2},
        {"en_US", "1,000", 1000.0},       {"en_US", "0,5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.text + "\"");
        // Compares two optionals, so a refused text matches only nullopt and never a number such
        // as 0.
        EXPECT_EQ(ReadParameterText(QString::fromLatin1(c.text), QLocale(QString::fromLatin1(c.locale))), c.value);
    }
}
}
