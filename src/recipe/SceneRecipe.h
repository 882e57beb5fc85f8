#pragma once

#include "fractal/FractalParameters.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// How a picture was made, as one line that travels inside picture files and on the clipboard:
// "iceberg:cx=-0.641;cy=0.347;quality=high;scale=1", then "sequence=N" where a start of the random sequence was
// given, and the version of the program that wrote it. Numbers in the C locale, in the shortest form that reads
// back as the same double.
struct SceneRecipe {
    double Cx = 0.0;
    double Cy = 0.0;
    ::Quality Quality = ::Quality::High;
    int Scale = 1;
    std::optional<std::uint64_t> Sequence; // random values drawn before the scene
    QString Version; // of the program that wrote it; informative only

    bool operator==(const SceneRecipe&) const = default;
};

// Texts longer than this are refused unread: a picture's comment or a clipboard can hold anything.
constexpr qsizetype MaxSceneRecipeLength = 4096;

SceneRecipe RecipeOf(const FractalParameters& parameters, int scale = 1);
// The parameters a recipe draws with: c as written and the grid step of its quality.
FractalParameters ParametersOf(const SceneRecipe& recipe);

// Writes the program's own version, whatever recipe.Version holds.
QString WriteSceneRecipe(const SceneRecipe& recipe);

// Strict: the prefix "iceberg:", "key=value" pairs separated by ';', cx and cy required and finite, quality
// "high" or "low", scale a whole number in the poster's range, sequence a whole number that fits 64 bits,
// no known key twice. Keys it does not know are skipped, so that later versions can add some. Spaces around
// the whole text are ignored (a pasted line ends in a newline), nowhere else.
std::optional<SceneRecipe> ReadSceneRecipe(QStringView text);
// The same, and when the text is refused, why, in a line that quotes at most 80 characters of it.
std::optional<SceneRecipe> ReadSceneRecipe(QStringView text, QString& problem);
