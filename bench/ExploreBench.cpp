#include "fractal/MandelbrotMap.h"
#include "fractal/MapView.h"
#include "fractal/ParameterText.h"
#include "fractal/ScenePictures.h"
#include "fractal/VariationGrid.h"
#include "surface/BasePictures.h"

#include <QLocale>

#include <benchmark/benchmark.h>

// The gallery's grid: nine K = 1 scenes around preset 1 drawn at once on every core, as "Varianti…" draws them; and
// the map of the lens at a few zooms, as the wheel draws it.
namespace {
constexpr int GridPriority = 65;

void BM_VariationsGrid(benchmark::State& state)
{
    const ParameterPoint centre = PresetAsShown(1, QLocale::c());
    std::mt19937_64 random(1);
    const auto points = VariationPoints(centre, 0.01, VariationSpread::Directions, random);
    std::vector<FractalParameters> parameters;
    for (const ParameterPoint& c : points) {
        parameters.push_back({c.Cx, c.Cy, HighQualityStep});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawVariationScenes(parameters, UniformRandomSequence(), GridPriority));
    }
}

void BM_ZoomedMap(benchmark::State& state)
{
    // Around the seahorse valley, the boundary's densest part, deeper at each argument.
    const MapView view = MapView{}.zoomedAround(74.89, 66.64, MapSize, double(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(RenderMandelbrotMap(MapSize, 1, view, GridPriority));
    }
}
}

BENCHMARK(BM_VariationsGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ZoomedMap)->Arg(2)->Arg(64)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {
// One scene of a live drag at K = 1, as "Scena dal vivo" draws it off the event thread: the frames a second it allows
// are one over its time.
void BM_LiveSceneFrame(benchmark::State& state)
{
    const ParameterPoint c = PresetAsShown(1, QLocale::c());
    int frame = 0;
    for (auto _ : state) {
        // A drag moves c by a pixel of the map at a time.
        const FractalParameters parameters{c.Cx + 0.0168 * (frame++ % 8), c.Cy, HighQualityStep};
        benchmark::DoNotOptimize(DrawScenePicture(parameters, 1, UniformRandomSequence(), nullptr, {}, 1));
    }
}
}

BENCHMARK(BM_LiveSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
