#pragma once

#include "fractal/FractalParameters.h"
#include "recipe/SceneRecipe.h"

#include <QImage>

#include <functional>

class QObject;
class QWidget;

// The scene the window shows, as the window's parts (pictures, journal, restoring) see it: what they read of it
// and how they have one drawn. Filled in by the window alone, so that no part knows the window's fields.
struct ShownScene {
    QWidget* window = nullptr; // owns the parts and their actions; the parent of their dialogs
    std::function<FractalParameters()> parameters; // c and the quality of the fields and the box, as they stand
    // The record of the scene on the screen, taken when it began: its c, quality, scale and where the random
    // sequence stood. The fields may have moved on since; names, texts and posters of the picture follow this.
    std::function<SceneRecipe()> recipe;
    std::function<bool()> drawing; // whether a scene is being drawn, so that its pixels are those of the moment
    std::function<QImage()> picture; // the scene's pixels as they stand
    std::function<void(const FractalParameters&)> restore; // c and the quality drawn as a preset draws
    // A recorded scene drawn again: as restore, but from where its sequence stood when it has one, so that the
    // screen shows the recorded picture; the sequence goes on from there.
    std::function<void(const SceneRecipe&)> reopen;
    // Calls heard, in receiver's thread and for its lifetime, after each scene drawn to its end.
    std::function<void(QObject* receiver, std::function<void()> heard)> whenDrawn;
};
