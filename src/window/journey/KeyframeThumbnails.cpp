#include "window/journey/KeyframeThumbnails.h"

#include "fractal/ScenePictures.h"

#include <algorithm>
#include <memory>

KeyframeThumbnails::KeyframeThumbnails(QObject* parent)
    : QObject(parent)
{
}

KeyframeThumbnails::~KeyframeThumbnails() = default;

QImage KeyframeThumbnails::thumbnail(ParameterPoint c)
{
    const Key key{c.Cx, c.Cy};
    if (const auto found = drawn_.constFind(key); found != drawn_.constEnd()) {
        return *found;
    }
    if (std::find(waiting_.begin(), waiting_.end(), key) == waiting_.end()) {
        waiting_.push_back(key);
        drawNext();
    }
    return {};
}

void KeyframeThumbnails::drawNext()
{
    if (!drawing_.idle() || waiting_.empty()) {
        return;
    }
    const Key key = waiting_.front();
    auto picture = std::make_shared<QImage>();
    drawing_.request(
        [key, picture](const std::atomic<bool>& stop) {
            // At this size the two qualities look alike; the low one costs a quarter.
            const std::optional<QImage> scene = DrawScenePicture(
                FractalParameters{key.first, key.second, GridStepOf(Quality::Low)}, 1, {}, &stop);
            if (scene) {
                *picture = scene->scaledToWidth(Width, Qt::SmoothTransformation);
            }
        },
        [this, key, picture](bool done) {
            waiting_.pop_front();
            // One that could not be drawn is asked for again when its row is shown next.
            if (done && !picture->isNull()) {
                drawn_.insert(key, *picture);
                emit drawn(ParameterPoint{key.first, key.second});
            }
            drawNext();
        });
}
