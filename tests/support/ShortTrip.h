#pragma once

#include "journey/Journey.h"

// The journey the tests draw: from c = -0.641 + 0.347i to -0.2 + 0.7i at low quality, in frames frames at fps, open
// or closed; a few frames draw in a moment.
inline Journey ShortTrip(int frames, int fps, bool loop = false)
{
    Journey journey;
    journey.keyframes = {{-0.641, 0.347}, {-0.2, 0.7}};
    journey.seconds = double(frames) / fps;
    journey.fps = fps;
    journey.quality = Quality::Low;
    journey.loop = loop;
    return journey;
}
