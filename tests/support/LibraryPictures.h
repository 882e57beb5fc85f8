#pragma once

#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "fractal/IcebergScene.h"
#include "fractal/JuliaPreview.h"
#include "render/RenderCommand.h"
#include "surface/UniformRandom.h"
#include "support/SceneSupport.h"

// What the library alone draws for the parameters on fresh surfaces: the preview, and the scene with the
// process-wide sequence restarted, as a fresh window draws them after one click. Leaves the sequence where the
// scene left it.
inline RenderedPictures LibraryPictures(const FractalParameters& parameters)
{
    DrawingSurface preview = MakePreviewSurface();
    DrawJuliaPreview(preview, parameters);
    RestartUniformRandom();
    DrawingSurface scene = MakeSceneSurface();
    DrawIcebergScene(scene, parameters, WindowContext());
    return {scene.snapshot(), preview.snapshot()};
}
