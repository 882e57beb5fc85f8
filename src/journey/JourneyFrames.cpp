#include "journey/JourneyFrames.h"

#include "engine/CoreCount.h"
#include "engine/TaskGroup.h"
#include "fractal/ScenePictures.h"

#include <algorithm>
#include <new>
#include <optional>

int JourneyFramesInFlight()
{
    return std::clamp(CoreCount(), 1, 4);
}

bool DrawJourneyFrames(const Journey& journey, const std::vector<ParameterPoint>& points,
                       const std::vector<int>& frames, int inFlight, const std::atomic<bool>* stop,
                       const std::function<bool(int frame, const QImage& picture)>& deliver, bool* outOfMemory)
{
    const int total = int(frames.size());
    const int window = std::max(inFlight, 1);
    // Each slot is written by the task of its frame and read by this thread once the group says the task ran.
    std::vector<std::optional<QImage>> finished(frames.size());
    std::atomic<bool> halt{false};
    const auto draw = [&](int index) {
        const ParameterPoint c = points.at(std::size_t(frames[std::size_t(index)]));
        try {
            finished[std::size_t(index)] = DrawScenePicture(JourneyFrameParameters(journey, c), journey.scale, {},
                                                            &halt, {}, DrawingPriority::AnimationFrame);
        } catch (const std::bad_alloc&) {
            // Not enough memory for the frame: the journey ends there.
        }
    };
    // A frame draws with the workers' help, and at a poster's size waits for them to write its rows.
    TaskGroup group(total, DrawingPriority::AnimationFrame, draw,
                    {.stop = stop, .allowed = window, .waitsForJobs = true});
    bool complete = true;
    for (int index = 0; index < total; ++index) {
        if (!group.waitFor(index)) {
            complete = false;
            break;
        }
        if (!finished[std::size_t(index)]) {
            // Only a frame that ran out of memory comes without a picture: halt is set after the last delivery.
            if (outOfMemory != nullptr) {
                *outOfMemory = true;
            }
            complete = false;
            break;
        }
        QImage picture = std::move(*finished[std::size_t(index)]);
        finished[std::size_t(index)].reset();
        const bool goOn = !(stop != nullptr && stop->load()) && deliver(frames[std::size_t(index)], picture);
        if (!goOn) {
            complete = false;
            break;
        }
        group.allow(index + 1 + window);
    }
    // The frames still being drawn end at their next look at halt, before the group's end waits for them.
    halt.store(true);
    return complete;
}
