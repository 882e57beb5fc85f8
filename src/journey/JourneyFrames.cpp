#include "journey/JourneyFrames.h"

#include "fractal/ScenePictures.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <new>
#include <mutex>
#include <optional>
#include <thread>

int JourneyFramesInFlight()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

bool DrawJourneyFrames(const Journey& journey, const std::vector<ParameterPoint>& points,
                       const std::vector<int>& frames, int inFlight, const std::atomic<bool>* stop,
                       const std::function<bool(int frame, const QImage& picture)>& deliver, bool* outOfMemory)
{
    const std::size_t total = frames.size();
    const std::size_t window = std::size_t(std::max(inFlight, 1));
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t nextToStart = 0;
    std::size_t nextToDeliver = 0;
    std::map<std::size_t, QImage> finished;
    bool failed = false;
    std::atomic<bool> halt{false};

    const auto draw = [&] {
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(
                    lock, [&] { return halt.load() || nextToStart >= total || nextToStart < nextToDeliver + window; });
                if (halt.load() || nextToStart >= total) {
                    return;
                }
                index = nextToStart++;
            }
            const ParameterPoint c = points.at(std::size_t(frames[index]));
            std::optional<QImage> picture;
            try {
                picture = DrawScenePicture(JourneyFrameParameters(journey, c), journey.scale, {}, &halt, {},
                                           DrawingPriority::AnimationFrame);
            } catch (const std::bad_alloc&) {
                // Not enough memory for the frame: the journey ends there, as when a frame fails.
            }
            std::lock_guard lock(mutex);
            if (picture) {
                finished.emplace(index, std::move(*picture));
            } else {
                failed = true;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t count = 0; count < std::min(window, total); ++count) {
        threads.emplace_back(draw);
    }

    bool complete = true;
    while (nextToDeliver < total) {
        QImage picture;
        {
            std::unique_lock lock(mutex);
            // The stop flag may be set by a signal handler, which cannot notify: look at it a few times a second.
            while (!finished.contains(nextToDeliver) && !failed && !(stop != nullptr && stop->load())) {
                changed.wait_for(lock, std::chrono::milliseconds(50));
            }
            if (!finished.contains(nextToDeliver)) {
                // Only a frame that ran out of memory fails; a stop is not a failure.
                if (failed && outOfMemory != nullptr) {
                    *outOfMemory = true;
                }
                complete = false;
                break;
            }
            picture = std::move(finished.at(nextToDeliver));
            finished.erase(nextToDeliver);
        }
        const bool goOn = !(stop != nullptr && stop->load()) && deliver(frames[nextToDeliver], picture);
        picture = QImage();
        {
            std::lock_guard lock(mutex);
            ++nextToDeliver;
            changed.notify_all();
        }
        if (!goOn) {
            complete = false;
            break;
        }
    }
    {
        std::lock_guard lock(mutex);
        halt.store(true);
        changed.notify_all();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return complete;
}
