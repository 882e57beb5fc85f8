#include "BasePictures.h"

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

DrawingSurface MakeMapSurface()
{
    return DrawingSurface(MapSize, MapSize, {MapBackground, MapPicture(), {}}, MapMarker);
}

DrawingSurface MakePreviewSurface()
{
    return DrawingSurface(PreviewSize, PreviewSize, {PreviewBackground, QImage(), {}});
}

DrawingSurface MakeSceneSurface()
{
    return DrawingSurface(SceneWidth, SceneHeight,
                          {SceneBackground, QImage(), {{SkyBandPosition, SkyBandPicture()}, {MoonPosition, MoonPicture()}}});
}
