// Feeds arbitrary field texts to ReadParameterText in the C and the Italian locale and aborts on the first
// text that breaks the round trip of its written form.

#include "support/ParameterTextRoundTrip.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QLocale& locale : locales) {
        if (const std::optional<QString> broken = CheckParameterTextRoundTrip(text, locale)) {
            std::fprintf(stderr, "\"%s\" in locale %s: %s\n", text.toUtf8().constData(), qPrintable(locale.name()),
                         broken->toUtf8().constData());
            std::abort();
        }
    }
    return 0;
}
