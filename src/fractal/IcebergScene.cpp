#include "fractal/IcebergScene.h"

#include "engine/SideDrawingCount.h"
#include "fractal/IcebergLayer.h"
#include "fractal/SeaLayer.h"
#include "fractal/StarLayer.h"

namespace {
// The sea's part of a scene's progress: about its part of the time at high quality.
constexpr double SeaShare = 0.05;

// The context of one layer, whose progress makes up the part from first to first + share of the scene's.
DrawingContext layerContext(const DrawingContext& scene, double first, double share)
{
    DrawingContext layer = scene;
    if (scene.progress) {
        layer.progress = [&scene, first, share](double done) { scene.progress(first + share * done); };
    }
    return layer;
}
}

bool DrawIcebergScene(DrawingSurface& Picture1, const FractalParameters& parameters, const DrawingContext& context)
{
    const SideDrawingCount beside(context.drawing.priority);
    DrawStars(Picture1, context.random, context.scale);
    return DrawSea(Picture1, layerContext(context, 0.0, SeaShare))
        && DrawIcebergLayer(Picture1, parameters, layerContext(context, SeaShare, 1.0 - SeaShare));
}
