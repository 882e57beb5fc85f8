#include "program/WholeNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {
// One rule for every whole number the programs read; typed ones may have spaces around them and a plus sign.
TEST(WholeNumberTest, DecimalDigitsWithinTheBounds)
{
    constexpr auto Typed = WholeNumberForm::Typed;
    constexpr auto Exact = WholeNumberForm::Exact;
    const struct {
        const char16_t* text;
        WholeNumberForm form;
        std::uint64_t lowest;
        std::uint64_t highest;
        std::optional<std::uint64_t> value; // none: refused
    } cases[] = {
        {u"1", Typed, 1, 16, 1},
        {u"16", Typed, 1, 16, 16},
        {u"0", Typed, 1, 16, std::nullopt},
        {u"17", Typed, 1, 16, std::nullopt},
        {u"007", Typed, 1, 16, 7},
        // Leading zeros are decimal, not octal; no other base either.
        {u"010", Typed, 1, 16, 10},
        {u"0x2", Typed, 1, 16, std::nullopt},
        {u" 3 ", Typed, 1, 16, 3},
        {u"\t3\n", Typed, 1, 16, 3},
        {u"+3", Typed, 1, 16, 3},
        {u" +3", Typed, 1, 16, 3},
        {u"+ 3", Typed, 1, 16, std::nullopt},
        {u"++3", Typed, 1, 16, std::nullopt},
        {u"+", Typed, 1, 16, std::nullopt},
        {u"-3", Typed, 0, 16, std::nullopt},
        {u"-0", Typed, 0, 16, std::nullopt},
        {u"1 6", Typed, 1, 16, std::nullopt},
        {u"2.0", Typed, 1, 16, std::nullopt},
        {u"1e1", Typed, 1, 16, std::nullopt},
        {u"2x", Typed, 1, 16, std::nullopt},
        {u"", Typed, 0, 16, std::nullopt},
        {u" ", Typed, 0, 16, std::nullopt},
        {u"two", Typed, 1, 16, std::nullopt},
        // Digits of other scripts are digits to QChar, not to the programs.
        {u"\u0662", Typed, 1, 16, std::nullopt},
        {u"\uFF12", Typed, 1, 16, std::nullopt},
        // All of 64 bits and no more, however many digits.
        {u"18446744073709551615", Typed, 0, NoHighestBound, NoHighestBound},
        {u"18446744073709551616", Typed, 0, NoHighestBound, std::nullopt},
        {u"99999999999999999999", Typed, 1, 5, std::nullopt},
        {u"00000000000000000000000000012", Typed, 0, NoHighestBound, 12},
        // As a program writes it: nothing but the digits.
        {u"300", Exact, 0, NoHighestBound, 300},
        {u" 300", Exact, 0, NoHighestBound, std::nullopt},
        {u"300 ", Exact, 0, NoHighestBound, std::nullopt},
        {u"+300", Exact, 0, NoHighestBound, std::nullopt},
        {u"", Exact, 0, NoHighestBound, std::nullopt},
        {u"17", Exact, 1, 16, std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(testing::Message() << "'" << text.toStdString() << "' " << (c.form == Typed ? "typed" : "exact")
                                        << " from " << c.lowest << " to " << c.highest);
        EXPECT_EQ(ReadWholeNumber(text, c.lowest, c.highest, c.form), c.value);
    }
}

TEST(WholeNumberTest, TheRefusalNamesTheBounds)
{
    EXPECT_EQ(WholeNumberRefusal(1, 16), QStringLiteral("not a whole number from 1 to 16"));
    EXPECT_EQ(WholeNumberRefusal(0, NoHighestBound), QStringLiteral("not a whole number from 0 up"));
    EXPECT_EQ(WholeNumberRefusal(0, NoHighestBound - 1),
              QStringLiteral("not a whole number from 0 to 18446744073709551614"));
}
}
