#include "surface/BasePictures.h"
#include "engine/ColumnEngine.h"
#include "fractal/FractalParameters.h"
#include "fractal/IcebergScene.h"
#include "fractal/ParameterText.h"
#include "fractal/PlainDrawing.h"

#include <benchmark/benchmark.h>

// Scenes at a scale, without yields, as iceberg-render and the window's posters draw them: each from a fresh
// sequence on a fresh surface. Wall-clock time; the argument is the number of render workers, 0 for none and
// -1 for the program's default (one per core).
namespace {
FractalParameters preset1()
{
    const ParameterPoint c = PresetAsShown(1, QLocale::c());
    return {c.Cx, c.Cy, HighQualityStep};
}

void BM_Scene(benchmark::State& state, int scale)
{
    const int workers = int(state.range(0));
    SetRenderWorkerCount(workers < 0 ? DefaultRenderWorkerCount() : workers);
    for (auto _ : state) {
        UniformRandomSequence random;
        DrawingSurface Picture1 = MakeSceneSurface(scale);
        DrawIcebergScene(Picture1, preset1(),
                         {random, scale, {}, {}, {DrawingPriority::Poster, ColumnWrites::OnWorkers}});
        benchmark::DoNotOptimize(Picture1.pixel(0, 0));
    }
    SetRenderWorkerCount(DefaultRenderWorkerCount());
}
BENCHMARK_CAPTURE(BM_Scene, preset1_K1, 1)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(-1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_Scene, preset1_K4, 4)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(-1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// The base picture of a poster before anything is drawn on it: the sky band enlarged and the moon drawn from its
// definition, which at K = 16 is 577,000 pixels of maria and craters.
void BM_SceneBase(benchmark::State& state)
{
    for (auto _ : state) {
        DrawingSurface Picture1 = MakeSceneSurface(int(state.range(0)));
        benchmark::DoNotOptimize(Picture1.pixel(0, 0));
    }
}
BENCHMARK(BM_SceneBase)
    ->ArgName("K")
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// The plain drawing of the same poster, point by point on one thread: the reference of the speed-up.
void BM_PlainScene(benchmark::State& state, int scale)
{
    for (auto _ : state) {
        UniformRandomSequence random;
        DrawingSurface Picture1 = MakeSceneSurface(scale);
        PlainIcebergScene(Picture1, preset1(), {random, scale});
        benchmark::DoNotOptimize(Picture1.pixel(0, 0));
    }
}
BENCHMARK_CAPTURE(BM_PlainScene, preset1_K1, 1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_PlainScene, preset1_K4, 4)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
}
