#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <limits>
#include <optional>

// How the programs read a whole number: on their command lines, in the environment and in a parameter text.

enum class WholeNumberForm {
    Typed, // as a person types it: spaces around the number and a plus sign before its digits are harmless
    Exact, // as a program writes it: the digits alone
};

// A highest bound that bounds nothing: every number that fits 64 bits.
constexpr std::uint64_t NoHighestBound = std::numeric_limits<std::uint64_t>::max();

// Decimal digits 0 to 9, leading zeros allowed, read as a number from lowest to highest; no minus sign, no other
// base, no digits of other scripts, nothing that does not fit 64 bits. Nothing when the text is no such number.
std::optional<std::uint64_t> ReadWholeNumber(QStringView text, std::uint64_t lowest, std::uint64_t highest,
                                             WholeNumberForm form = WholeNumberForm::Typed);

// Why ReadWholeNumber refused a text with these bounds, in the user's language: "not a whole number from 1 to 16",
// or "not a whole number from 0 up" where nothing above is refused.
QString WholeNumberRefusal(std::uint64_t lowest, std::uint64_t highest);
