/*
 * Loads the base pictures from the program's resources and builds the map, preview and scene
 * surfaces on them, with sizes and positions taken from the header's constants.
 */
#include "surface/BasePictures.h"

#include "surface/FullMoon.h"

#include <QImageReader>

namespace {
// The format named, so that only its reader is looked for: guessing it loads every image plugin there is, which
// costs a still as much as its drawing.
QImage loadAsset(const char* path, const char* format)
{
    QImageReader reader(QString::fromLatin1(path), format);
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    // Checked in debug builds only; elsewhere an unreadable asset is returned as a null picture.
    Q_ASSERT_X(!picture.isNull(), "loadAsset", path);
    return picture;
}
}

QImage MapPicture()
{
    return loadAsset(":/assets/map.jpg", "jpeg");
}

QImage SkyBandPicture()
{
    return loadAsset(":/assets/sky.bmp", "bmp");
}

QImage MoonPicture()
{
    return loadAsset(":/assets/moon.bmp", "bmp");
}

QImage MoonPictureAt(int scale, const TaskRunner& rows)
{
    // At scale 2 the moon is drawn at 96 x 94; rows is not used at scale 1.
    return scale == 1 ? MoonPicture() : DrawFullMoon(MoonSize.width() * scale, MoonSize.height() * scale, rows);
}

DrawingSurface MakeMapSurface()
{
    return MakeMapSurface(MapPicture());
}

// The size follows the picture, not MapSize.
DrawingSurface MakeMapSurface(const QImage& picture)
{
    return DrawingSurface(picture.width(), picture.height(), {MapBackground, picture, {}}, MapMarker);
}

DrawingSurface MakePreviewSurface(int scale)
{
    return DrawingSurface(PreviewSize * scale, PreviewSize * scale, {PreviewBackground, QImage(), {}, scale});
}

DrawingSurface MakeSceneSurface(int scale, const TaskRunner& rows)
{
    // Positions are passed unscaled, with scale beside them. The moon's flag is set exactly when
    // MoonPictureAt has already drawn it at the larger size.
    return DrawingSurface(SceneWidth * scale, SceneHeight * scale,
                          {SceneBackground,
                           QImage(),
                           {{SkyBandPosition, SkyBandPicture()}, {MoonPosition, MoonPictureAt(scale, rows), scale != 1}},
                           scale},
                          Rgb(0, 0, 0), rows);
}
