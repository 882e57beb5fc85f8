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
    return {ReadSceneRecipe(description.text), description.problem};
}

PictureRecipe ReadRecipeFromTextOrFile(const QString& textOrPath)
{
    if (std::optional<SceneRecipe> recipe = ReadSceneRecipe(textOrPath)) {
        return {std::move(recipe), QString()};
    }
    return ReadPictureRecipe(textOrPath);
}
