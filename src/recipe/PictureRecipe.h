#pragma once

#include "recipe/SceneRecipe.h"
#include "files/FileFailure.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

// How a picture was made, as every picture of the programs is labelled, in its file, on the clipboard and in the
// journal: c and the quality, the scale it was drawn at, and the random values drawn before its scene, where that
// start was given.
SceneRecipe PictureLabel(const FractalParameters& parameters, int scale,
                         std::optional<std::uint64_t> sequence = std::nullopt);

// The label's parameter text that a picture file carries, and the program that wrote it under the standard Software
// key. Set on a picture before it is written; every picture file the programs write carries both.
void LabelPicture(QImage& picture, const SceneRecipe& label);

struct PictureRecipe {
    std::optional<SceneRecipe> recipe; // nothing when the file carries none or does not read
    QString problem; // why the file does not read as a picture, as the system says it; empty when it reads
    FileFailure failure; // why it was not opened, when that is why
};

PictureRecipe ReadPictureRecipe(const QString& path);

// A parameter text, or else the file it names: what iceberg-render --from and a paste accept. A text that begins
// as a parameter text and names no file that opens is refused for what is wrong in it.
PictureRecipe ReadRecipeFromTextOrFile(const QString& textOrPath);
