/*
 * Draws a batch of journey frames through DrawJourneyFrames and checks what its callback receives:
 * the frames in the order of the request, each equal to the still drawn alone at the same point.
 * The second test checks that the call returns false, with no further delivery, once the callback
 * declines a frame or the stop flag is set.
 */
#include "journey/JourneyFrames.h"
#include "fractal/ScenePictures.h"
#include "support/ShortTrip.h"

#include <gtest/gtest.h>

namespace {
Journey shortJourney()
{
    return ShortTrip(5, 5);
}
}

// More frames than are drawn at once, each the still of its c, handed over in the order asked for.
TEST(JourneyFramesTest, FramesAreTheStillsOfTheirCInOrder)
{
    const Journey journey = shortJourney();
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    // Deliberately out of sequence, so handing frames over by number or as they finish would not
    // match this list.
    const std::vector<int> frames{4, 0, 2, 3, 1};
    std::vector<int> delivered;
    const bool complete = DrawJourneyFrames(journey, points, frames, 2, nullptr, [&](int frame, const QImage& picture) {
        delivered.push_back(frame);
        const std::optional<QImage> still
            = DrawScenePicture(JourneyFrameParameters(journey, points[std::size_t(frame)]), journey.scale);
        EXPECT_TRUE(still && picture == *still) << "frame " << frame;
        return true;
    });
    EXPECT_TRUE(complete);
    EXPECT_EQ(delivered, frames);
}

TEST(JourneyFramesTest, DecliningOrStoppingEndsTheRun)
{
    const Journey journey = shortJourney();
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    const std::vector<int> frames{0, 1, 2, 3, 4};
    int delivered = 0;
    EXPECT_FALSE(DrawJourneyFrames(journey, points, frames, 3, nullptr, [&](int, const QImage&) {
        ++delivered;
        return delivered < 2;
    }));
    EXPECT_EQ(delivered, 2);

    std::atomic<bool> stop{false};
    delivered = 0;
    EXPECT_FALSE(DrawJourneyFrames(journey, points, frames, 3, &stop, [&](int, const QImage&) {
        // The callback still returns true, so the flag alone has to end the run after this first
        // frame.
        stop.store(true);
        ++delivered;
        return true;
    }));
    EXPECT_EQ(delivered, 1);
}
