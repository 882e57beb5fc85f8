#pragma once

#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "fractal/IcebergScene.h"
#include "fractal/JuliaPreview.h"
#include "fractal/ParameterText.h"
#include "surface/DrawingSurface.h"
#include "support/SceneSupport.h"

#include <QLocale>

#include <functional>

// The window's three surfaces as a fresh window holds them.
struct WindowSurfaces {
    DrawingSurface map = MakeMapSurface();
    DrawingSurface preview = MakePreviewSurface();
    DrawingSurface scene = MakeSceneSurface();
};

// A click on one of the drawing buttons: the preset buttons 1 to 5, or Iceberg.
using DrawingClick = int;
constexpr DrawingClick IcebergClick = 0;

// What the click draws, through the library alone, as the window's handler draws it: a preset first takes its c
// as the fields show it in the user's locale and draws the preview; then the scene is reset and drawn, continuing
// the process-wide sequence and handing over to yield after every column (none when empty).
inline void DrawClick(DrawingClick click, FractalParameters& parameters, DrawingSurface& preview, DrawingSurface& scene,
                      const std::function<void()>& yield = {})
{
    if (click != IcebergClick) {
        const ParameterPoint c = PresetAsShown(click, QLocale());
        parameters.Cx = c.Cx;
        parameters.Cy = c.Cy;
    }
    ResetSurface(scene);
    if (click != IcebergClick) {
        DrawJuliaPreview(preview, parameters);
    }
    DrawIcebergScene(scene, parameters, WindowContext(yield));
}
