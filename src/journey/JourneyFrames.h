#pragma once

#include "journey/Journey.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <vector>

// How many frames are drawn at once by default: enough to keep the cores busy between frames, few enough that
// the pictures waiting for their turn stay a handful whatever the journey's length.
int JourneyFramesInFlight();

// Draws the given frames of the journey (numbers into points, the journey's frame points), each as the scene
// of its c on a fresh surface with a fresh sequence, exactly as DrawScenePicture draws a still. Up to inFlight
// frames are drawn at once, as tasks of the engine and on the calling thread while it waits for the next, and at
// most inFlight pictures exist at any time.
// deliver gets every picture on the calling thread in the order of frames; returning false from it ends the
// run. Returns true when every frame was delivered, false when stop was set, deliver declined or a frame could
// not be drawn for want of memory, which sets outOfMemory.
bool DrawJourneyFrames(const Journey& journey, const std::vector<ParameterPoint>& points,
                       const std::vector<int>& frames, int inFlight, const std::atomic<bool>* stop,
                       const std::function<bool(int frame, const QImage& picture)>& deliver,
                       bool* outOfMemory = nullptr);
