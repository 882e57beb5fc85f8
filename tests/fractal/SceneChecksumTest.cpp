#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "fractal/IcebergLayer.h"
#include "fractal/IcebergScene.h"
#include "fractal/JuliaPreview.h"
#include "fractal/ParameterText.h"
#include "surface/UniformRandom.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include "support/ClickDrawing.h"
#include "support/RenderWorkers.h"
#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The pictures must stay exactly as they are, whatever is done to make them faster. The checksums were recorded
// from the first, plainly written renderers; a change of any pixel, of the order of the random values or of their
// number shows up here, with or without the iceberg's helper thread.
//
// The scene is drawn over its background colour alone: the renderers never look at what lies below a point, and a
// new moon or sky picture is no change of the drawing.
namespace {
DrawingSurface plainSceneSurface()
{
    return DrawingSurface(SceneWidth, SceneHeight, {SceneBackground, QImage(), {}});
}

std::string pixelChecksum(const DrawingSurface& surface)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const std::uint32_t argb = surface.pixel(x, y).argb();
            const char bytes[4] = {char(argb >> 24), char(argb >> 16), char(argb >> 8), char(argb)};
            hash.addData(QByteArrayView(bytes, 4));
        }
    }
    return hash.result().toHex().toStdString();
}

// c as a preset button leaves it.
FractalParameters presetParameters(int index, double gridStep)
{
    const ParameterPoint c = PresetAsShown(index + 1, QLocale::c());
    return WithC(c.Cx, c.Cy, gridStep);
}

FractalParameters origin(double gridStep)
{
    return WithC(0.0, 0.0, gridStep);
}

class SceneChecksumTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { RestartUniformRandom(); }

private:
    const RenderWorkers workers_{GetParam() ? OnePerCore : 0};
};

TEST_P(SceneChecksumTest, SceneFromAFreshStart)
{
    struct Case {
        const char* name;
        FractalParameters parameters;
        const char* checksum;
        float nextRandom; // what UniformRandom gives after the scene: how many values the scene used
    };
    const Case cases[] = {
        {"c = 0, high quality", origin(HighQualityStep),
         "4b52984ac1a1f23b9216e5b43accbea7f61b7d79ce0cdee997f1659d3e0f8c1c", 0x1.7c0d28p-2f},
        {"c = 0, low quality", origin(LowQualityStep),
         "8bf5dca6e7a3b5c54b020db356fed66cbcd4739d335c039e8123ceb409504872", 0x1.5cd69p-3f},
        {"preset 1, high quality", presetParameters(0, HighQualityStep),
         "de3157018d6f881e19c443b753fba82144a1406f527f029da2acafaccd72e3af", 0x1.7044fp-2f},
        {"preset 1, low quality", presetParameters(0, LowQualityStep),
         "5e3c5d66c5bea800eba2905b62012a0c7b006addb4cfa2c3dbf5ac74588196b7", 0x1.76ba54p-1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartUniformRandom();
        DrawingSurface Picture1 = plainSceneSurface();
        DrawIcebergScene(Picture1, c.parameters, WindowContext());
        EXPECT_EQ(pixelChecksum(Picture1), c.checksum);
        EXPECT_EQ(UniformRandom(), c.nextRandom);
    }
}

TEST_P(SceneChecksumTest, PreviewForEachParameter)
{
    struct Case {
        const char* name;
        FractalParameters parameters;
        const char* checksum;
    };
    const Case cases[] = {
        {"c = 0", origin(HighQualityStep), "c18f8c42416070feeb6097fa16adab93f3a9bb5e05965fcc42405f3cbd9ad780"},
        {"preset 1", presetParameters(0, HighQualityStep),
         "d724fa30010bc5e059f382a568cb95ad5b3df0161d6f82cbd1f62dcb52f37a4a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSurface Pic2 = MakePreviewSurface();
        DrawJuliaPreview(Pic2, c.parameters);
        EXPECT_EQ(pixelChecksum(Pic2), c.checksum);
    }
}

// What a handler run inside a yield may do to a scene that is being drawn: the rest of the scene must follow the
// new parameters and continue on top of whatever the handler drew, with the random sequence where it left it.
TEST_P(SceneChecksumTest, SceneInterruptedAtAYield)
{
    struct Context {
        FractalParameters& parameters;
        DrawingSurface& Picture1;
        DrawingSurface& Pic2;
        const std::function<void()>& yield; // the outer scene's, which nested scenes hand over through too
    };
    struct Case {
        const char* name;
        int atYield; // the handler runs inside this yield of the outer scene, counted from 1
        std::function<void(Context&)> handler;
        int yields; // of the outer scene and of any nested one
        const char* sceneChecksum;
        const char* previewChecksum;
    };
    const Case cases[] = {
        {"quality toggled", 100, [](Context& at) { ToggleQuality(at.parameters); }, 501,
         "f8ba152841d12e58040d62bf4a9276839b8ae748c068ae83395ba8edaafb8dc1",
         "fa7d2ecc66c3f2590b5c9792547a910d2e821a66ce4bf20e8289f646a8b2025f"},
        {"c moved", 200,
         [](Context& at) {
             at.parameters.Cx = Presets[1].Cx;
             at.parameters.Cy = Presets[1].Cy;
         },
         501, "69f7b5e646bdb9994ff4b9f5042d1de688919421a91ad2af56e767924524c0b5",
         "fa7d2ecc66c3f2590b5c9792547a910d2e821a66ce4bf20e8289f646a8b2025f"},
        {"Iceberg clicked again", 150,
         [](Context& at) { DrawClick(IcebergClick, at.parameters, at.Pic2, at.Picture1, at.yield); }, 1002,
         "1d8552983e7af57112fe951592d4eceda88098704c5af97f1dabda05127463dd",
         "fa7d2ecc66c3f2590b5c9792547a910d2e821a66ce4bf20e8289f646a8b2025f"},
        {"preset 2 pressed at low quality", 300,
         [](Context& at) {
             at.parameters.GridStep = LowQualityStep;
             DrawClick(2, at.parameters, at.Pic2, at.Picture1, at.yield);
         },
         752, "ecfdbf55761e29c3fd3812329b6445b6692119acda5eb712e49273990406ed67",
         "bd4101f60dcec9fc7727c367e139769eae43e894a6adf837a54a8cd50df5bb17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartUniformRandom();
        FractalParameters parameters = presetParameters(0, HighQualityStep);
        DrawingSurface Picture1 = plainSceneSurface();
        DrawingSurface Pic2 = MakePreviewSurface();
        std::function<void()> yield;
        Context context{parameters, Picture1, Pic2, yield};
        int yields = 0;
        yield = [&] {
            if (++yields == c.atYield) {
                c.handler(context);
            }
        };
        DrawIcebergScene(Picture1, parameters, WindowContext(yield));
        EXPECT_EQ(yields, c.yields);
        EXPECT_EQ(pixelChecksum(Picture1), c.sceneChecksum);
        EXPECT_EQ(pixelChecksum(Pic2), c.previewChecksum);
    }
}

INSTANTIATE_TEST_SUITE_P(HelperThread, SceneChecksumTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });
}
