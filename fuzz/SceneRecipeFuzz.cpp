// Feeds arbitrary parameter texts to ReadSceneRecipe and aborts on the first text that breaks the round trip of
// its written form.

#include "support/SceneRecipeRoundTrip.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<QString> broken = CheckSceneRecipeRoundTrip(text)) {
        std::fprintf(stderr, "\"%s\": %s\n", text.toUtf8().constData(), broken->toUtf8().constData());
        std::abort();
    }
    return 0;
}
