#include "surface/BasePictures.h"
#include "engine/ColumnEngine.h"
#include "fractal/EscapeTest.h"
#include "fractal/FractalParameters.h"
#include "fractal/IcebergColumn.h"
#include "fractal/IcebergLayer.h"
#include "fractal/IcebergScene.h"
#include "fractal/JuliaPreview.h"
#include "fractal/ParameterText.h"
#include "fractal/SceneFormulas.h"
#include "fractal/SeaLayer.h"

#include <benchmark/benchmark.h>

#include <vector>

// Each drawing runs as the program runs it: the random sequence goes on from one iteration to the next, and the
// surface is reset before each iteration outside the timing, as a click resets it before it draws.
namespace {
constexpr int Repetitions = 5;

FractalParameters origin(double gridStep)
{
    return {0.0, 0.0, gridStep};
}

// Preset 1 as its button leaves it (in the C locale, as the benchmarks run).
FractalParameters preset1(double gridStep)
{
    const ParameterPoint c = PresetAsShown(1, QLocale::c());
    return {c.Cx, c.Cy, gridStep};
}

struct GridPoint {
    double X;
    double Y;
};

// The points of the iceberg's high-quality grid, in drawing order: the mix of escapes and members the scene sees.
std::vector<GridPoint> icebergGrid()
{
    std::vector<GridPoint> points;
    for (double X = 0.0; X <= IcebergGridWidth; X += HighQualityStep) {
        for (double Y = 0.0; Y <= IcebergGridDepth; Y += HighQualityStep) {
            points.push_back({X, Y});
        }
    }
    return points;
}

void BM_EscapeTest(benchmark::State& state, FractalParameters parameters)
{
    const std::vector<GridPoint> points = icebergGrid();
    std::size_t next = 0;
    for (auto _ : state) {
        const EscapeResult result = EscapeTest(parameters, points[next].X, points[next].Y);
        benchmark::DoNotOptimize(result);
        next = next + 1 == points.size() ? 0 : next + 1;
    }
}
BENCHMARK_CAPTURE(BM_EscapeTest, c0, origin(HighQualityStep))->Repetitions(Repetitions)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_EscapeTest, preset1, preset1(HighQualityStep))->Repetitions(Repetitions)->ReportAggregatesOnly();

// The points of every column of the iceberg's grid placed in turn, without drawing them: the steps' own work, as
// items per second. No repetitions of its own, so that --benchmark_repetitions can ask for many on a busy machine.
void BM_PlaceIcebergPoints(benchmark::State& state, FractalParameters parameters, int scale)
{
    std::vector<IcebergColumnInput> inputs;
    std::vector<IcebergColumnScan> scans;
    std::int64_t steps = 0;
    for (double X = 0.0; X <= IcebergGridWidth; X += parameters.GridStep / scale) {
        inputs.push_back({X, parameters, scale});
        ScanIcebergColumn(inputs.back(), scans.emplace_back());
        steps += scans.back().steps;
    }
    const PixelGrid grid(SceneWidth * scale, SceneHeight * scale);
    PlacedPixels placed;
    UniformRandomSequence random;
    for (auto _ : state) {
        for (std::size_t column = 0; column < inputs.size(); ++column) {
            placed.pixels.clear();
            PlaceIcebergPoints(inputs[column], scans[column], 0, int(scans[column].points.size()), random, grid,
                               placed);
            benchmark::DoNotOptimize(placed.pixels.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK_CAPTURE(BM_PlaceIcebergPoints, c0_K1, origin(HighQualityStep), 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlaceIcebergPoints, c0_K2, origin(HighQualityStep), 2)->Unit(benchmark::kMillisecond);

void BM_DrawJuliaPreview(benchmark::State& state, FractalParameters parameters)
{
    DrawingSurface Pic2 = MakePreviewSurface();
    for (auto _ : state) {
        DrawJuliaPreview(Pic2, parameters); // resets its own surface
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_DrawJuliaPreview, c0, origin(HighQualityStep))
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_DrawJuliaPreview, preset1, preset1(HighQualityStep))
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly();

void BM_DrawSea(benchmark::State& state)
{
    DrawingSurface Picture1 = MakeSceneSurface();
    UniformRandomSequence random;
    for (auto _ : state) {
        state.PauseTiming();
        ResetSurface(Picture1);
        state.ResumeTiming();
        DrawSea(Picture1, {random});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawSea)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(Repetitions)->ReportAggregatesOnly();

// workers: the render workers, -1 for the program's default (one per core); scale: K, as the window on a HiDPI
// screen draws it.
void BM_DrawIcebergScene(benchmark::State& state, FractalParameters parameters, int workers, int scale = 1)
{
    SetRenderWorkerCount(workers < 0 ? DefaultRenderWorkerCount() : workers);
    DrawingSurface Picture1 = MakeSceneSurface(scale);
    UniformRandomSequence random;
    for (auto _ : state) {
        state.PauseTiming();
        ResetSurface(Picture1);
        state.ResumeTiming();
        DrawIcebergScene(Picture1, parameters, {random, scale});
        benchmark::ClobberMemory();
    }
    SetRenderWorkerCount(DefaultRenderWorkerCount());
}
// Wall-clock time: the workers' time is not in the calling thread's CPU time.
#define SCENE_BENCHMARK(name, ...)                                                                                     \
    BENCHMARK_CAPTURE(BM_DrawIcebergScene, name, __VA_ARGS__)                                                          \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseRealTime()                                                                                                \
        ->Repetitions(Repetitions)                                                                                     \
        ->ReportAggregatesOnly()
SCENE_BENCHMARK(c0_high, origin(HighQualityStep), -1);
SCENE_BENCHMARK(c0_low, origin(LowQualityStep), -1);
SCENE_BENCHMARK(preset1_high, preset1(HighQualityStep), -1);
SCENE_BENCHMARK(preset1_low, preset1(LowQualityStep), -1);
// The same on the calling thread alone, as on a one-core machine.
SCENE_BENCHMARK(c0_high_noWorkers, origin(HighQualityStep), 0);
SCENE_BENCHMARK(preset1_high_noWorkers, preset1(HighQualityStep), 0);
// Headless at K = 2, the yardstick of the window's click on a screen of ratio 2.
SCENE_BENCHMARK(c0_high_K2, origin(HighQualityStep), -1, 2);
SCENE_BENCHMARK(preset1_high_K2, preset1(HighQualityStep), -1, 2);
}
