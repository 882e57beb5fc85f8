#include "recipe/PictureRecipe.h"

#include "files/PictureMetadata.h"
#include "ProgramInfo.h"

void LabelPicture(QImage& picture, const SceneRecipe& recipe)
{
    picture.setText(PictureDescriptionKey, WriteSceneRecipe(recipe));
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
