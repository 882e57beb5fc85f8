/*
 * Builds the label a picture carries, stores it in the image's text entries, and reads it back
 * from a picture file or from text typed in its place.
 */
#include "recipe/PictureRecipe.h"

#include "files/PictureMetadata.h"
#include "ProgramInfo.h"

SceneRecipe PictureLabel(const FractalParameters& parameters, int scale, std::optional<std::uint64_t> sequence)
{
    SceneRecipe label = RecipeOf(parameters, scale);
    label.Sequence = sequence;
    return label;
}

void LabelPicture(QImage& picture, const SceneRecipe& label)
{
    picture.setText(PictureDescriptionKey, WriteSceneRecipe(label));
    picture.setText(PictureSoftwareKey, QStringLiteral("Iceberg ") + QLatin1String(ProgramVersion));
}

PictureRecipe ReadPictureRecipe(const QString& path)
{
    const PictureDescription description = ReadPictureDescription(path);
    // The reason a label does not parse is dropped here: such a picture has no recipe, and problem
    // speaks only of the file.
    return {ReadSceneRecipe(description.text), description.problem, description.failure};
}

PictureRecipe ReadRecipeFromTextOrFile(const QString& textOrPath)
{
    QString problem;
    if (std::optional<SceneRecipe> recipe = ReadSceneRecipe(textOrPath, problem)) {
        return {std::move(recipe), QString(), {}};
    }
    PictureRecipe read = ReadPictureRecipe(textOrPath);
    // Trimmed as the parser trims, so a mistyped parameter text with leading spaces still gets the
    // parser's reason, not a file error.
    if (read.failure.failed() && textOrPath.trimmed().startsWith(QLatin1String("iceberg:"))) {
        return {std::nullopt, problem, {}};
    }
    return read;
}
