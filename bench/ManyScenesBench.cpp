#include "engine/ColumnEngine.h"
#include "fractal/FractalParameters.h"
#include "fractal/ParameterText.h"
#include "fractal/ScenePictures.h"

#include <QLocale>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

// Many independent K = 1 scenes drawn at once, as the frames of an animation would be: one calling thread per core,
// each drawing scene after scene on its own surface from a fresh sequence, all sharing the render workers. c moves
// along a small circle around preset 1. The figure to read is of_ideal: the scenes per second against the ideal,
// the cores times the scenes per second that one core draws alone (measured first, on the calling thread without
// workers).
namespace {
constexpr int Scenes = 300;
constexpr int ScenesAlone = 10;

FractalParameters onPath(int scene)
{
    const ParameterPoint centre = PresetAsShown(1, QLocale::c());
    const double angle = 2.0 * std::numbers::pi * scene / Scenes;
    return {centre.Cx + 0.01 * std::cos(angle), centre.Cy + 0.01 * std::sin(angle), HighQualityStep};
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

void BM_ManyScenesAtOnce(benchmark::State& state)
{
    const int cores = QThread::idealThreadCount();
    SetRenderWorkerCount(0);
    // A first scene outside the measure, for the caches and the allocator.
    benchmark::DoNotOptimize(DrawScenePicture(onPath(0), 1));
    const auto aloneStart = std::chrono::steady_clock::now();
    const double aloneCpuStart = cpuSeconds(RUSAGE_THREAD);
    for (int n = 0; n < ScenesAlone; ++n) {
        benchmark::DoNotOptimize(DrawScenePicture(onPath(n * Scenes / ScenesAlone), 1));
    }
    const double oneScene = secondsSince(aloneStart) / ScenesAlone;
    const double oneSceneCpu = (cpuSeconds(RUSAGE_THREAD) - aloneCpuStart) / ScenesAlone;
    SetRenderWorkerCount(DefaultRenderWorkerCount());

    double seconds = 0.0;
    const double cpuStart = cpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::atomic<int> next{0};
        std::vector<std::thread> callers;
        for (int caller = 0; caller < cores; ++caller) {
            callers.emplace_back([&next] {
                for (int scene = next++; scene < Scenes; scene = next++) {
                    benchmark::DoNotOptimize(DrawScenePicture(onPath(scene), 1));
                }
            });
        }
        for (std::thread& caller : callers) {
            caller.join();
        }
        seconds += secondsSince(start);
    }
    const double scenesPerSecond = double(Scenes) * double(state.iterations()) / seconds;
    const double ideal = cores / oneScene;
    state.counters["cores"] = cores;
    state.counters["scenes_per_s"] = scenesPerSecond;
    state.counters["ideal_per_s"] = ideal;
    state.counters["of_ideal"] = scenesPerSecond / ideal;
    // On a machine shared with other programs the ideal is out of reach; the processor time per scene against a
    // scene's alone still shows what the engine adds.
    state.counters["cpu_of_alone"]
        = (cpuSeconds(RUSAGE_SELF) - cpuStart) / (double(Scenes) * double(state.iterations())) / oneSceneCpu;
}
BENCHMARK(BM_ManyScenesAtOnce)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
}
