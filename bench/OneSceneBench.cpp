#include "engine/ColumnDrawing.h"
#include "engine/ColumnEngine.h"
#include "engine/CoreCount.h"
#include "fractal/FractalParameters.h"
#include "fractal/IcebergScene.h"
#include "fractal/ParameterText.h"
#include "fractal/ScenePictures.h"
#include "surface/BasePictures.h"
#include "window/DrawingScale.h"

#include <QCoreApplication>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

// One scene, the thing a click waits for, on one core and then on all of them, in turn in every iteration so that
// both see the same moment of a shared machine. The figure to read is of_ideal: one core's time over the cores,
// against the time on all of them; 1 is a scene spread perfectly. Two ways of drawing it:
// - window: as a click on Iceberg draws it, on the window's surface reset first, at the window's priority with the
//   calling thread writing in drawing order and the event loop run after every column (the window's yield, with no
//   views to repaint here);
// - headless: as iceberg-render draws it, a fresh surface at a poster's priority and the picture taken at the end.
namespace {
enum class Way { Window, Headless };

FractalParameters sceneParameters(int preset)
{
    if (preset == 0) {
        return {0.0, 0.0, HighQualityStep};
    }
    const ParameterPoint c = PresetAsShown(preset, QLocale::c());
    return {c.Cx, c.Cy, HighQualityStep};
}

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

double secondsOf(const auto& draw)
{
    const auto start = std::chrono::steady_clock::now();
    draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// preset: 0 for c = 0.
void BM_OneScene(benchmark::State& state, Way way, int preset, int scale)
{
    const FractalParameters parameters = sceneParameters(preset);
    const int cores = CoreCount();
    DrawingSurface Picture1 = MakeWindowSurface(WindowPicture::Scene, scale);
    UniformRandomSequence random;
    const auto draw = [&] {
        if (way == Way::Window) {
            ResetSurface(Picture1);
            DrawIcebergScene(Picture1, parameters,
                             {random, scale, [] { QCoreApplication::processEvents(); }, {},
                              {DrawingPriority::OutermostWindowDrawing, ColumnWrites::OnCaller}});
            benchmark::ClobberMemory();
        } else {
            benchmark::DoNotOptimize(DrawScenePicture(parameters, scale));
        }
    };
    // Once each way outside the measure, for the caches, the allocator and the workers' threads.
    SetRenderWorkerCount(0);
    draw();
    SetRenderWorkerCount(DefaultRenderWorkerCount());
    draw();

    double alone = 0.0;
    double allCores = 0.0;
    double aloneProcessor = 0.0;
    double allCoresProcessor = 0.0;
    for (auto _ : state) {
        SetRenderWorkerCount(0);
        const double aloneStart = processorSeconds();
        alone += secondsOf(draw);
        aloneProcessor += processorSeconds() - aloneStart;
        SetRenderWorkerCount(DefaultRenderWorkerCount());
        const double start = processorSeconds();
        const double seconds = secondsOf(draw);
        allCoresProcessor += processorSeconds() - start;
        allCores += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = double(state.iterations());
    state.counters["cores"] = cores;
    state.counters["one_core_ms"] = 1e3 * alone / iterations;
    state.counters["ideal_ms"] = 1e3 * alone / iterations / cores;
    state.counters["of_ideal"] = (alone / cores) / allCores;
    // The processor time of the whole process, every worker's included, on all cores against one core's: what
    // spreading the scene adds, the figure to read where other programs keep the ideal out of reach.
    state.counters["cpu_of_one_core"] = allCoresProcessor / aloneProcessor;
}

// The time shown is the all-cores one.
#define ONE_SCENE_BENCHMARK(name, way, preset, scale, iterations)                                                      \
    BENCHMARK_CAPTURE(BM_OneScene, name, way, preset, scale)                                                           \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseManualTime()                                                                                              \
        ->Iterations(iterations)                                                                                       \
        ->Repetitions(5)                                                                                               \
        ->ReportAggregatesOnly()
ONE_SCENE_BENCHMARK(window_c0_K1, Way::Window, 0, 1, 10);
ONE_SCENE_BENCHMARK(window_preset1_K1, Way::Window, 1, 1, 10);
ONE_SCENE_BENCHMARK(window_c0_K2, Way::Window, 0, 2, 2);
ONE_SCENE_BENCHMARK(window_preset1_K2, Way::Window, 1, 2, 3);
ONE_SCENE_BENCHMARK(headless_c0_K1, Way::Headless, 0, 1, 10);
ONE_SCENE_BENCHMARK(headless_preset1_K1, Way::Headless, 1, 1, 10);
ONE_SCENE_BENCHMARK(headless_c0_K2, Way::Headless, 0, 2, 2);
ONE_SCENE_BENCHMARK(headless_preset1_K2, Way::Headless, 1, 2, 3);
}
