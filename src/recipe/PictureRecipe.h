#pragma once

#include "recipe/SceneRecipe.h"

#include <QImage>
#include <QString>

#include <optional>

// The parameter text that a picture file carries, and the program that wrote it under the standard Software key.
// Set on a picture before it is written; every picture file the programs write carries both.
void LabelPicture(QImage& picture, const SceneRecipe& recipe);

struct PictureRecipe {
    std::optional<SceneRecipe> recipe; // nothing when the file carries none or does not read
    QString problem; // why the file does not read as a picture, as the system says it; empty when it reads
};

PictureRecipe ReadPictureRecipe(const QString& path);

// A parameter text, or else the file it names: what iceberg-render --from and a paste accept.
PictureRecipe ReadRecipeFromTextOrFile(const QString& textOrPath);
