#include "IcebergScene.h"

#include "IcebergLayer.h"
#include "SeaLayer.h"
#include "StarLayer.h"

void DrawIcebergScene(DrawingSurface& Picture1, const FractalParameters& parameters)
{
    DrawStars(Picture1);
    DrawSea(Picture1);
    DrawIcebergLayer(Picture1, parameters);
}
