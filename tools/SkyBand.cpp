/*
 * Relies on the IndexedPicture constructor setting every index to 0, here black.
 */
#include "tools/SkyBand.h"

IndexedPicture RenderSkyBand(int width, int height)
{
    return IndexedPicture(width, height, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
}
