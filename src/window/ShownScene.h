#pragma once

#include "fractal/FractalParameters.h"
#include "recipe/SceneRecipe.h"
#include "surface/UniformRandom.h"

#include <QImage>

#include <functional>

class Frmice;
class QObject;
class QWidget;

// The scene the window shows, as the window's parts (pictures, journal, restoring) see it: what they read of it
// and how they have one drawn. Filled in by the window alone, so that no part knows the window's fields.
struct ShownScene {
    ShownScene() = default;
    // The window's own, so that a part can be given the window itself.
    ShownScene(Frmice& window);

    QWidget* window = nullptr; // owns the parts and their actions; the parent of their dialogs
    std::function<FractalParameters()> parameters; // c and the quality as they stand
    std::function<UniformRandomSequence()> start; // where the random sequence stood when the scene began
    std::function<SceneRecipe()> recipe; // how the pictures on the screen were made, as they are labelled
    std::function<QImage()> picture; // the scene's pixels as they stand
    std::function<void(const FractalParameters&)> restore; // c and the quality drawn as a preset draws
    // Calls heard, in receiver's thread and for its lifetime, after each scene drawn to its end.
    std::function<void(QObject* receiver, std::function<void()> heard)> whenDrawn;
};
