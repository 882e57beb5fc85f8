/*
 * Renders the preview or the whole scene on a surface of its own at the given scale and hands back
 * the finished image.
 */
#include "fractal/Poster.h"

#include "surface/BasePictures.h"
#include "fractal/IcebergScene.h"
#include "fractal/JuliaPreview.h"
#include "surface/UniformRandom.h"

QImage DrawPreviewPicture(FractalParameters parameters, int scale)
{
    DrawingSurface Pic2 = MakePreviewSurface(scale);
    DrawJuliaPreview(Pic2, parameters, scale, DrawingPriority::Poster);
    return Pic2.takePicture();
}

std::optional<QImage> DrawScenePicture(FractalParameters parameters, int scale, const std::atomic<bool>* stop,
                                       const std::function<void(double)>& progress)
{
    UniformRandomSequence random;
    DrawingSurface Picture1 = MakeSceneSurface(scale);
    if (!DrawIcebergScene(Picture1, parameters,
                          {random, scale, {}, progress, stop, DrawingPriority::Poster, ColumnWrites::OnWorkers})) {
        // A stopped scene is only partly drawn, so its surface is dropped and the caller gets no
        // picture.
        return std::nullopt;
    }
    return Picture1.takePicture();
}
