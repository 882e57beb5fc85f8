#include "surface/BasePictures.h"

#include "surface/FullMoon.h"

namespace {
QImage loadAsset(const char* path)
{
    QImage picture(QString::fromLatin1(path));
    Q_ASSERT_X(!picture.isNull(), "loadAsset", path);
    return picture;
}
}

QImage MapPicture()
{
    return loadAsset(":/assets/map.jpg");
}

QImage SkyBandPicture()
{
    return loadAsset(":/assets/sky.bmp");
}

QImage MoonPicture()
{
    return loadAsset(":/assets/moon.bmp");
}

QImage MoonPictureAt(int scale)
{
    return scale == 1 ? MoonPicture() : DrawFullMoon(MoonSize.width() * scale, MoonSize.height() * scale);
}

DrawingSurface MakeMapSurface()
{
    return MakeMapSurface(MapPicture());
}

DrawingSurface MakeMapSurface(const QImage& picture)
{
    return DrawingSurface(picture.width(), picture.height(), {MapBackground, picture, {}}, MapMarker);
}

DrawingSurface MakePreviewSurface(int scale)
{
    return DrawingSurface(PreviewSize * scale, PreviewSize * scale, {PreviewBackground, QImage(), {}, scale});
}

DrawingSurface MakeSceneSurface(int scale)
{
    return DrawingSurface(SceneWidth * scale, SceneHeight * scale,
                          {SceneBackground,
                           QImage(),
                           {{SkyBandPosition, SkyBandPicture()}, {MoonPosition, MoonPictureAt(scale), scale != 1}},
                           scale});
}
