#pragma once

#include "BasePictures.h"
#include "FractalParameters.h"
#include "IcebergScene.h"
#include "JuliaPreview.h"
#include "RenderCommand.h"
#include "UniformRandom.h"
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
