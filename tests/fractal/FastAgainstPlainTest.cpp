/*
 * Draws every case twice through one harness, draw, first with the fast scene and preview
 * functions and then with the plain ones, and expects the same outcome. Each run gets its own
 * parameters, surfaces and random sequence, so both start from the same state. Pictures are
 * compared within PictureTolerance::Rounding, the number of yields and the next random value
 * exactly. The scene takes its parameters by reference, and that is how a yield callback changes
 * them while it is drawing.
 */
#include "surface/BasePictures.h"
#include "fractal/DrawingContext.h"
#include "fractal/FractalParameters.h"
#include "fractal/IcebergScene.h"
#include "fractal/JuliaPreview.h"
#include "fractal/PlainDrawing.h"
#include "support/PictureComparison.h"
#include "support/RenderWorkers.h"

#include <gtest/gtest.h>

#include <functional>

// The fast renderers, with their workers, against the plain drawing built from the formulas alone: the same
// pixels for every c, quality and scale, and when a yield changes what the rest of a drawing reads.
namespace {
enum class Interruption { None, CMoved, QualityToggled, NestedScene };

// The tests' rows fill the members by position; those that stop at scale get a scene that yields
// but is never interrupted.
struct Case {
    const char* name;
    double Cx;
    double Cy;
    double gridStep;
    int scale;
    Interruption interruption = Interruption::None;
    bool yields = true;
};

struct Drawn {
    QImage scene;
    QImage preview;
    int yields = 0;
    float nextRandom = 0.0f; // where the scene left the sequence
};

using SceneFunction = std::function<void(DrawingSurface&, const FractalParameters&, const DrawingContext&)>;
using PreviewFunction = std::function<void(DrawingSurface&, const FractalParameters&, int)>;

// What a handler run inside a yield of the outer scene may do: move c, toggle the quality, or draw a whole scene
// of its own over it, as a second Iceberg click does, which continues the same sequence.
constexpr int InterruptAtYield = 120;

Drawn draw(const Case& c, const SceneFunction& drawScene, const PreviewFunction& drawPreview)
{
    Drawn drawn;
    FractalParameters parameters{c.Cx, c.Cy, c.gridStep};
    DrawingSurface Pic2 = MakePreviewSurface(c.scale);
    // The preview comes before the scene, so it shows the case's own c and not one a yield has
    // moved.
    drawPreview(Pic2, parameters, c.scale);
    drawn.preview = Pic2.snapshot();

    UniformRandomSequence random;
    DrawingSurface Picture1 = MakeSceneSurface(c.scale);
    bool nested = false;
    // Shares the random sequence and the yield count with the outer context, but its callback only
    // counts, so a nested scene isn't interrupted itself.
    const DrawingContext nestedContext{random, c.scale, [&] { ++drawn.yields; }};
    DrawingContext context{random, c.scale, [&] {
                               // Only the 120th yield acts. IcebergLayerYieldTest expects 251
                               // yields of a low-quality layer at the window's size and 501 of a
                               // high-quality one, so columns remain to show the change. A nested
                               // scene pushes the shared count past 120 for good.
                               if (++drawn.yields != InterruptAtYield || nested) {
                                   return;
                               }
                               switch (c.interruption) {
                               case Interruption::None:
                                   break;
                               case Interruption::CMoved:
                                   parameters.Cx = Presets[1].Cx;
                                   parameters.Cy = Presets[1].Cy;
                                   break;
                               case Interruption::QualityToggled:
                                   ToggleQuality(parameters);
                                   break;
                               case Interruption::NestedScene:
                                   nested = true;
                                   parameters.Cx = Presets[3].Cx;
                                   parameters.Cy = Presets[3].Cy;
                                   // The nested scene starts on a reset surface. When it returns,
                                   // the outer one goes on over its picture and with preset 4's c,
                                   // since parameters aren't put back.
                                   ResetSurface(Picture1);
                                   drawScene(Picture1, parameters, nestedContext);
                                   break;
                               }
                           }};
    if (!c.yields) {
        // As a poster draws: nothing changes what the drawing reads, so the workers may write.
        context.yieldToEvents = {};
        // The plain renderer gets the same context. With the callback gone, yields stays 0 in both
        // runs.
        context.drawing.priority = DrawingPriority::Poster;
        context.drawing.writes = ColumnWrites::OnWorkers;
    }
    drawScene(Picture1, parameters, context);
    drawn.scene = Picture1.snapshot();
    // Two scenes can look alike and still have taken different numbers of random values; the next
    // value tells them apart.
    drawn.nextRandom = random.next();
    return drawn;
}

class FastAgainstPlainTest : public WorkerCountTest {
protected:
    static void check(const Case& c)
    {
        SCOPED_TRACE(c.name);
        const Drawn fast = draw(
            c,
            [](DrawingSurface& s, const FractalParameters& p, const DrawingContext& x) { DrawIcebergScene(s, p, x); },
            [](DrawingSurface& s, const FractalParameters& p, int k) { DrawJuliaPreview(s, p, k); });
        const Drawn plain = draw(c, PlainIcebergScene, PlainJuliaPreview);
        EXPECT_TRUE(SamePicture(fast.scene, plain.scene, PictureTolerance::Rounding));
        EXPECT_TRUE(SamePicture(fast.preview, plain.preview, PictureTolerance::Rounding));
        EXPECT_EQ(fast.yields, plain.yields);
        EXPECT_EQ(fast.nextRandom, plain.nextRandom);
    }
};

TEST_P(FastAgainstPlainTest, EveryCAndQualityAtTheWindowsSize)
{
    const Case cases[] = {
        {"c = 0, high", 0.0, 0.0, HighQualityStep, 1},
        {"c = 0, low", 0.0, 0.0, LowQualityStep, 1},
        {"preset 1, high", Presets[0].Cx, Presets[0].Cy, HighQualityStep, 1},
        {"preset 1, low", Presets[0].Cx, Presets[0].Cy, LowQualityStep, 1},
        {"preset 2, high", Presets[1].Cx, Presets[1].Cy, HighQualityStep, 1},
        {"preset 3, low", Presets[2].Cx, Presets[2].Cy, LowQualityStep, 1},
        {"preset 4, high", Presets[3].Cx, Presets[3].Cy, HighQualityStep, 1},
        {"preset 5, low", Presets[4].Cx, Presets[4].Cy, LowQualityStep, 1},
        {"c = 2: no ice, high", 2.0, 0.0, HighQualityStep, 1},
        {"c near the set's edge, high", -0.7454, 0.1130, HighQualityStep, 1},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_P(FastAgainstPlainTest, AYieldThatChangesWhatTheRestOfTheSceneReads)
{
    // The toggles cover both directions: high to low at scale 1, and low to high at scale 2.
    const Case cases[] = {
        {"c moved", Presets[0].Cx, Presets[0].Cy, HighQualityStep, 1, Interruption::CMoved},
        {"quality toggled", 0.0, 0.0, HighQualityStep, 1, Interruption::QualityToggled},
        {"a nested scene", Presets[0].Cx, Presets[0].Cy, LowQualityStep, 1, Interruption::NestedScene},
        {"quality toggled at scale 2", Presets[2].Cx, Presets[2].Cy, LowQualityStep, 2, Interruption::QualityToggled},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_P(FastAgainstPlainTest, LargerScales)
{
#ifdef ICEBERG_SANITIZED
    // GTEST_SKIP returns from the test, so the cases below are compiled but not run. Scale 3 costs
    // 27 times a scene at 1.
    GTEST_SKIP() << "a scene at K costs K³ times one at 1; the plain build checks these";
#endif
    const Case cases[] = {
        {"preset 1, high, scale 2", Presets[0].Cx, Presets[0].Cy, HighQualityStep, 2},
        {"c = 0, low, scale 2", 0.0, 0.0, LowQualityStep, 2},
        {"preset 4, low, scale 3", Presets[3].Cx, Presets[3].Cy, LowQualityStep, 3},
        {"c = 2, high, scale 3", 2.0, 0.0, HighQualityStep, 3},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// Without yields, as posters are drawn, the workers write a large surface themselves, band by band.
TEST_P(FastAgainstPlainTest, APosterThatTheWorkersWrite)
{
#ifdef ICEBERG_SANITIZED
    // Scale 6 costs 6³ = 216 times a scene at 1.
    GTEST_SKIP() << "a scene at K costs K³ times one at 1; the plain build checks these";
#endif
    // Interruption::None is spelled out only to reach yields, the member after it; without a
    // callback no interruption could happen.
    const Case cases[] = {
        {"c = 2: the sea alone, scale 6", 2.0, 0.0, HighQualityStep, 6, Interruption::None, false},
        {"preset 3, low, scale 6", Presets[2].Cx, Presets[2].Cy, LowQualityStep, 6, Interruption::None, false},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// Runs each TEST_P above once for every worker count; without an instantiation none of them would
// run.
INSTANTIATE_TEST_SUITE_P(Workers, FastAgainstPlainTest, EveryWorkerCount(), WorkerCountName);
}
