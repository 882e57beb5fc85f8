#include "window/explore/LiveScene.h"

#include "engine/ColumnDrawing.h"
#include "fractal/ScenePictures.h"

#include <memory>

LiveScene::LiveScene(QObject* parent)
    : QObject(parent)
{
}

void LiveScene::request(const FractalParameters& parameters, int scale, const UniformRandomSequence& start)
{
    auto scene = std::make_shared<std::optional<QImage>>();
    drawing_.request(
        [scene, parameters, scale, start](const std::atomic<bool>& stop) {
            // Among the process's drawings, the window's outermost: the user watches them.
            *scene = DrawScenePicture(parameters, scale, start, &stop, {}, DrawingPriority::OutermostWindowDrawing);
        },
        // A frame that failed is only not shown: the next one, or the drawing at the release, goes on.
        [this, scene](bool drawn) {
            if (drawn && *scene) {
                ++framesDrawn_;
                emit frameDrawn(**scene);
            }
        });
}

void LiveScene::end()
{
    drawing_.stop();
}
