#include "BasePictures.h"
#include "FractalParameters.h"
#include "IcebergScene.h"
#include "JuliaPreview.h"
#include "ParameterText.h"
#include "UniformRandom.h"
#include "YieldToEvents.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The pictures must stay exactly as they are, whatever is done to make them faster. The checksums were recorded
// from the first, plainly written renderers; a change of any pixel, of the order of the random values or of their
// number shows up here.
namespace {
std::string PixelChecksum(const DrawingSurface& surface)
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

// c as a preset button leaves it: written into the field and read back.
FractalParameters PresetParameters(int index, double gridStep)
{
    const QLocale locale = QLocale::c();
    FractalParameters parameters;
    parameters.Cx = *ReadParameterText(WriteParameterText(Presets[index].Cx, locale), locale);
    parameters.Cy = *ReadParameterText(WriteParameterText(Presets[index].Cy, locale), locale);
    parameters.GridStep = gridStep;
    return parameters;
}

FractalParameters Origin(double gridStep)
{
    FractalParameters parameters;
    parameters.GridStep = gridStep;
    return parameters;
}

class SceneChecksumTest : public testing::Test {
protected:
    void SetUp() override { RestartUniformRandom(); }
    void TearDown() override { SetYieldHook({}); }
};

TEST_F(SceneChecksumTest, SceneFromAFreshStart)
{
    struct Case {
        const char* name;
        FractalParameters parameters;
        const char* checksum;
        float nextRandom; // what UniformRandom gives after the scene: how many values the scene used
    };
    const Case cases[] = {
        {"c = 0, high quality", Origin(HighQualityStep),
         "5e468f85e824fa14c4703c64832ba60dda57d0b8e22e106caf6fe13a431a7c16", 0x1.7c0d28p-2f},
        {"c = 0, low quality", Origin(LowQualityStep),
         "b973ae60f484a04934f245b28bcf0097c0524332b10144ba553ab2d74bde2a9d", 0x1.5cd69p-3f},
        {"preset 1, high quality", PresetParameters(0, HighQualityStep),
         "a30e09dab20194baa207421cfcd50e0d6d2edfb4216832033a28b6cf73adbe50", 0x1.7044fp-2f},
        {"preset 1, low quality", PresetParameters(0, LowQualityStep),
         "6e60f47396016f88493ee8e058382dc29b7669a1216281b3cac5f45646ba8d55", 0x1.76ba54p-1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartUniformRandom();
        DrawingSurface Picture1 = MakeSceneSurface();
        DrawIcebergScene(Picture1, c.parameters);
        EXPECT_EQ(PixelChecksum(Picture1), c.checksum);
        EXPECT_EQ(UniformRandom(), c.nextRandom);
    }
}

TEST_F(SceneChecksumTest, PreviewForEachParameter)
{
    struct Case {
        const char* name;
        FractalParameters parameters;
        const char* checksum;
    };
    const Case cases[] = {
        {"c = 0", Origin(HighQualityStep), "c18f8c42416070feeb6097fa16adab93f3a9bb5e05965fcc42405f3cbd9ad780"},
        {"preset 1", PresetParameters(0, HighQualityStep), "d724fa30010bc5e059f382a568cb95ad5b3df0161d6f82cbd1f62dcb52f37a4a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSurface Pic2 = MakePreviewSurface();
        DrawJuliaPreview(Pic2, c.parameters);
        EXPECT_EQ(PixelChecksum(Pic2), c.checksum);
    }
}

// What a handler run inside a yield may do to a scene that is being drawn: the rest of the scene must follow the
// new parameters and continue on top of whatever the handler drew, with the random sequence where it left it.
TEST_F(SceneChecksumTest, SceneInterruptedAtAYield)
{
    struct Context {
        FractalParameters& parameters;
        DrawingSurface& Picture1;
        DrawingSurface& Pic2;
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
         "9da68b2399cf285b5fdcdac0251464a69c5fd1929eb0bc7c38c33790cd937f44",
         "fa7d2ecc66c3f2590b5c9792547a910d2e821a66ce4bf20e8289f646a8b2025f"},
        {"c moved", 200,
         [](Context& at) {
             at.parameters.Cx = Presets[1].Cx;
             at.parameters.Cy = Presets[1].Cy;
         },
         501,
         "a075d3573dba72cf52ff7465bd427326f05dfa9b593879018f3a29855f8e1848",
         "fa7d2ecc66c3f2590b5c9792547a910d2e821a66ce4bf20e8289f646a8b2025f"},
        {"Iceberg clicked again", 150,
         [](Context& at) {
             ResetSurface(at.Picture1);
             DrawIcebergScene(at.Picture1, at.parameters);
         },
         1002,
         "714663e2a148d18653f8943d1c2b53d2f2d597e11952e8772e62ec6e0e224165",
         "fa7d2ecc66c3f2590b5c9792547a910d2e821a66ce4bf20e8289f646a8b2025f"},
        {"preset 2 pressed at low quality", 300,
         [](Context& at) {
             at.parameters = PresetParameters(1, LowQualityStep);
             ResetSurface(at.Picture1);
             DrawJuliaPreview(at.Pic2, at.parameters);
             DrawIcebergScene(at.Picture1, at.parameters);
         },
         752,
         "da2bd01e1a92ecd1ff7fea07752ea9311bff9f24761493f4220fcf86d94fafac",
         "bd4101f60dcec9fc7727c367e139769eae43e894a6adf837a54a8cd50df5bb17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartUniformRandom();
        FractalParameters parameters = PresetParameters(0, HighQualityStep);
        DrawingSurface Picture1 = MakeSceneSurface();
        DrawingSurface Pic2 = MakePreviewSurface();
        Context context{parameters, Picture1, Pic2};
        int yields = 0;
        SetYieldHook([&] {
            if (++yields == c.atYield) {
                c.handler(context);
            }
        });
        DrawIcebergScene(Picture1, parameters);
        SetYieldHook({});
        EXPECT_EQ(yields, c.yields);
        EXPECT_EQ(PixelChecksum(Picture1), c.sceneChecksum);
        EXPECT_EQ(PixelChecksum(Pic2), c.previewChecksum);
    }
}
}
