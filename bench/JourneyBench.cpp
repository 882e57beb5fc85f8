/*
 * Measures how many frames a second one short journey gives by four routes: drawn several at once,
 * drawn one after another, played by the window's player, and drawn then encoded into a video
 * file. They all start from the same journey of three keyframes. Points and frame lists are worked
 * out before the timed loop, so the drawing routes time drawing and encoding alone. Playback
 * differs in that it raises the journey's rate and counts the frames the player reports, while the
 * others report the fixed frame count.
 */
#include "journey/JourneyFrames.h"
#include "fractal/ScenePictures.h"
#include "surface/BasePictures.h"
#include "video/VideoFile.h"
#include "window/journey/JourneyPlayer.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTemporaryDir>

// A journey's frames drawn a few at once, as iceberg-render draws them, alone and encoded into each format.
// Frames per second are the items per second; wall-clock time.
namespace {
constexpr int FrameCount = 60;

Journey presetLikeJourney(int scale)
{
    Journey journey;
    journey.keyframes = {{-0.641, 0.347}, {-0.2, 0.7}, {-0.8271, 0.103}};
    // 60 / 30.0 gives 2 seconds, which at 30 frames a second is 60 frames again. The benchmarks
    // report FrameCount as their items, so the divisor and fps have to change together or the
    // reported rate is wrong.
    journey.seconds = FrameCount / 30.0;
    journey.fps = 30;
    journey.scale = scale;
    return journey;
}

std::vector<int> allFrames(const Journey& journey)
{
    // Sized from the journey itself, then filled with 0, 1, 2 and so on, which asks
    // DrawJourneyFrames for the whole journey in order.
    std::vector<int> frames(static_cast<std::size_t>(JourneyFrameCount(journey)));
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        frames[frame] = int(frame);
    }
    return frames;
}

// Drawing only: what live playback at K = 1 can show at most.
void BM_JourneyFrames(benchmark::State& state)
{
    const Journey journey = presetLikeJourney(int(state.range(0)));
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    const std::vector<int> frames = allFrames(journey);
    for (auto _ : state) {
        DrawJourneyFrames(journey, points, frames, JourneyFramesInFlight(), nullptr, [](int, const QImage& picture) {
            benchmark::DoNotOptimize(picture.constBits());
            return true;
        });
    }
    state.SetItemsProcessed(state.iterations() * FrameCount);
}
BENCHMARK(BM_JourneyFrames)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// One frame after the other, each on its own: what one drawing at a time could show at most.
void BM_JourneyFramesOneByOne(benchmark::State& state)
{
    const Journey journey = presetLikeJourney(1);
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    for (auto _ : state) {
        for (const ParameterPoint& c : points) {
            // The render worker count is left as it stands, so one scene at a time does not mean
            // one core.
            benchmark::DoNotOptimize(DrawScenePicture(JourneyFrameParameters(journey, c), 1));
        }
    }
    state.SetItemsProcessed(state.iterations() * FrameCount);
}
BENCHMARK(BM_JourneyFramesOneByOne)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// The window's live playback at K, of a journey of more frames a second than it can show: the frames it shows a
// second are the items per second; played_at_K is the K it ends at (smaller where it fell back).
void BM_JourneyPlayback(benchmark::State& state)
{
    Journey journey = presetLikeJourney(1);
    journey.fps = MaxJourneyFps;
    journey.seconds = 2.0;
    JourneyPlayer player;
    player.setScreenScale(int(state.range(0)));
    {
        // The first still first, so that every run plays from frame 0.
        QEventLoop still;
        // Connected before setJourney so that the first frameShown cannot be missed. The
        // connection ends with the local loop at the closing brace, and later frames no longer
        // reach it.
        QObject::connect(&player, &JourneyPlayer::frameShown, &still, &QEventLoop::quit);
        player.setJourney(journey);
        still.exec();
    }
    int shown = 0;
    // Connected after the still has been shown, which keeps that frame out of the count.
    QObject::connect(&player, &JourneyPlayer::frameShown, [&shown] { ++shown; });
    for (auto _ : state) {
        shown = 0;
        QEventLoop loop;
        // The loop has to be listening before play() starts, since nothing else here ends exec().
        const QMetaObject::Connection end = QObject::connect(&player, &JourneyPlayer::finished, &loop, &QEventLoop::quit);
        player.play();
        loop.exec();
        QObject::disconnect(end);
    }
    // Not multiplied by the iterations: shown restarts at 0 in each one, and the registration
    // fixes them at one. With more, this would report the last playback's frames against the time
    // of them all.
    state.SetItemsProcessed(shown);
    state.counters["played_at_K"] = player.playingScale();
}
BENCHMARK(BM_JourneyPlayback)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

void BM_JourneyVideo(benchmark::State& state, const char* file)
{
    const Journey journey = presetLikeJourney(int(state.range(0)));
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    const std::vector<int> frames = allFrames(journey);
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromUtf8(file));
    // Dereferenced unchecked, so a file name registered below must have an extension that
    // VideoFormatFor knows.
    const VideoFormat format = *VideoFormatFor(path);
    const QSize size(SceneWidth * journey.scale, SceneHeight * journey.scale);
    for (auto _ : state) {
        GifColours colours;
        if (format == VideoFormat::Gif) {
            // GIF needs its colours before the file is opened, so three sample frames are drawn
            // first: 0, 30 and 59 of the 60. This happens inside the timing, so a GIF pays for 63
            // drawings while 60 are reported.
            DrawJourneyFrames(journey, points, {0, FrameCount / 2, FrameCount - 1}, JourneyFramesInFlight(), nullptr,
                              [&colours](int, const QImage& picture) {
                                  colours.count(picture);
                                  return true;
                              });
        }
        OpenedVideoFile video = OpenVideoFile(path, format, size, journey.fps, colours);
        if (!video.file) {
            state.SkipWithError(video.error.toStdString().c_str());
            return;
        }
        // The callback answers true while add returns an empty text, and false once it returns a
        // message.
        DrawJourneyFrames(journey, points, frames, JourneyFramesInFlight(), nullptr,
                          [&video](int, const QImage& picture) { return video.file->add(picture).isEmpty(); });
        // Kept inside the loop so that closing the file counts towards the time.
        video.file->finish();
    }
    state.SetItemsProcessed(state.iterations() * FrameCount);
}
#define ICEBERG_VIDEO_BENCHMARK(name, file)                                                                            \
    BENCHMARK_CAPTURE(BM_JourneyVideo, name, file)                                                                     \
        ->Arg(1)                                                                                                       \
        ->Arg(2)                                                                                                       \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseRealTime()                                                                                                \
        ->Iterations(1)                                                                                                \
        ->Repetitions(3)                                                                                               \
        ->ReportAggregatesOnly()
ICEBERG_VIDEO_BENCHMARK(apng, "trip.apng");
ICEBERG_VIDEO_BENCHMARK(mp4, "trip.mp4");
ICEBERG_VIDEO_BENCHMARK(webm, "trip.webm");
ICEBERG_VIDEO_BENCHMARK(gif, "trip.gif");
ICEBERG_VIDEO_BENCHMARK(webp, "trip.webp");
}
