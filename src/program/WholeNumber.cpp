/*
 * Turns decimal text into a bounded 64-bit number one digit at a time, and words the refusal for
 * the same bounds.
 */
#include "program/WholeNumber.h"

#include <QCoreApplication>

std::optional<std::uint64_t> ReadWholeNumber(QStringView text, std::uint64_t lowest, std::uint64_t highest,
                                             WholeNumberForm form)
{
    if (form == WholeNumberForm::Typed) {
        text = text.trimmed();
        // Only one plus goes, and no second trim follows: "+5" reads as 5, while "++5" and "+ 5"
        // are refused.
        if (text.startsWith(u'+')) {
            text = text.mid(1);
        }
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        if (unit < u'0' || unit > u'9') {
            return std::nullopt;
        }
        const std::uint64_t digit = unit - u'0';
        // Tested before multiplying, since unsigned arithmetic would wrap silently: after
        // 1844674407370955161 a 5 still fits, a 6 does not.
        if (value > (NoHighestBound - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    if (value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

QString WholeNumberRefusal(std::uint64_t lowest, std::uint64_t highest)
{
    if (highest == NoHighestBound) {
        return QCoreApplication::translate("WholeNumber", "not a whole number from %1 up").arg(lowest);
    }
    return QCoreApplication::translate("WholeNumber", "not a whole number from %1 to %2").arg(lowest).arg(highest);
}
