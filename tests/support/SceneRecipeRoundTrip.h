#pragma once

#include "recipe/SceneRecipe.h"

#include <QString>

#include <cmath>
#include <optional>

// What a parameter text must satisfy, shared by the fuzzer and the test of its corpus: a text read gives
// finite c and a scale in range, and the text written for it reads back as the same scene and is written
// again unchanged. Gives the broken rule, or nothing.
inline std::optional<QString> CheckSceneRecipeRoundTrip(const QString& text)
{
    const std::optional<SceneRecipe> recipe = ReadSceneRecipe(text);
    if (!recipe) {
        return std::nullopt;
    }
    if (!std::isfinite(recipe->Cx) || !std::isfinite(recipe->Cy)) {
        return QStringLiteral("reads as a non-finite c");
    }
    if (recipe->Scale < 1 || recipe->Scale > 16) {
        return QStringLiteral("reads as scale %1").arg(recipe->Scale);
    }
    const QString written = WriteSceneRecipe(*recipe);
    const std::optional<SceneRecipe> reread = ReadSceneRecipe(written);
    if (!reread) {
        return QStringLiteral("its written form \"%1\" does not read back").arg(written);
    }
    SceneRecipe expected = *recipe;
    expected.Version = reread->Version;
    if (!(*reread == expected)) {
        return QStringLiteral("its written form \"%1\" reads back as another scene").arg(written);
    }
    if (WriteSceneRecipe(*reread) != written) {
        return QStringLiteral("its written form \"%1\" is written differently the second time").arg(written);
    }
    return std::nullopt;
}
