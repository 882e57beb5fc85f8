#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "support/PictureComparison.h"
#include "support/SoftenedComparison.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <cmath>
#include <limits>

// The pictures as the program loads them: the Mandelbrot map must keep the window's mapping of pixels to c,
// and the scene's base picture is the sky band and the moon over dark blue.
namespace {
// The pixel whose c, by MapToParameter, lies nearest to the given c.
QPoint nearestMapPixel(double cx, double cy)
{
    QPoint nearest;
    double best = std::numeric_limits<double>::infinity();
    for (int y = 0; y < MapSize; ++y) {
        for (int x = 0; x < MapSize; ++x) {
            const ParameterPoint c = MapToParameter(x, y, MapSize, MapSize);
            const double distance = std::hypot(c.Cx - cx, c.Cy - cy);
            if (distance < best) {
                best = distance;
                nearest = QPoint(x, y);
            }
        }
    }
    return nearest;
}

bool isSetRed(Colour colour)
{
    return colour.red() >= 230 && colour.green() <= 40 && colour.blue() <= 40;
}

bool isDark(Colour colour)
{
    return colour.red() < 128 && colour.green() < 40 && colour.blue() < 40;
}

// Outside the set but close to it: brighter than the dark red, yet not the red of the set.
bool isGlow(Colour colour)
{
    return colour.red() >= 128 && colour.red() < 230 && colour.green() < 60 && colour.blue() < 40;
}

// The two largest parts of the set, known in closed form: the main cardioid and the disc of period two.
bool inCardioidOrDisc(ParameterPoint c)
{
    const double x = c.Cx - 0.25;
    const double q = x * x + c.Cy * c.Cy;
    const bool cardioid = q * (q + x) < 0.25 * c.Cy * c.Cy;
    const bool disc = (c.Cx + 1.0) * (c.Cx + 1.0) + c.Cy * c.Cy < 0.0625;
    return cardioid || disc;
}

TEST(BasePicturesTest, MapShowsTheSetWhereMapToParameterPutsIt)
{
    enum Look { Set, Glow, Dark };
    struct Case {
        const char* name;
        double cx;
        double cy;
        Look look;
    };
    const Case cases[] = {
        {"c = 0, the centre of the cardioid", 0.0, 0.0, Set},
        {"c = -1, the centre of the period-two disc", -1.0, 0.0, Set},
        {"c = -0.1 + 0.1i", -0.1, 0.1, Set},
        {"c = -0.5 + 0.3i, upper cardioid", -0.5, 0.3, Set},
        {"c = -0.12 + 0.745i, the upper period-three bulb", -0.1226, 0.7449, Set},
        {"c = -0.12 - 0.745i, the lower period-three bulb", -0.1226, -0.7449, Set},
        {"c = -1.31, the period-four bulb", -1.3107, 0.0, Set},
        // These escape only after many steps: too few iterations would paint them in the colour of the set.
        {"c = 0.3, east of the cusp", 0.3, 0.0, Glow},
        {"c = -0.75 + 0.1i, in the valley between cardioid and disc", -0.75, 0.1, Glow},
        {"c = 0.45 + 1.2i, top right corner", 0.45, 1.2, Dark},
        {"c = -1.9 - 1.2i, bottom left corner", -1.9, -1.2, Dark},
        {"c = -1.5 + 0.9i", -1.5, 0.9, Dark},
        {"c = 0.4 - 0.9i", 0.4, -0.9, Dark},
        {"c = -1 - 1i", -1.0, -1.0, Dark},
    };
    const QImage map = MapPicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint pixel = nearestMapPixel(c.cx, c.cy);
        const Colour colour = PixelOf(map, pixel.x(), pixel.y());
        const bool right = c.look == Set ? isSetRed(colour) : c.look == Glow ? isGlow(colour) : isDark(colour);
        EXPECT_TRUE(right) << "pixel (" << pixel.x() << ", " << pixel.y() << ") is " << testing::PrintToString(colour);
    }
}

// Every pixel whose c and whose neighbours' c lie in the cardioid or the disc is set red; a map shifted by two
// pixels, flipped left to right or scaled differently fails somewhere along their edges.
TEST(BasePicturesTest, MapIsSolidRedAllOverTheCardioidAndTheDisc)
{
    constexpr int Margin = 1;
    const QImage map = MapPicture();
    int checked = 0;
    int wrong = 0;
    for (int y = 0; y < MapSize; ++y) {
        for (int x = 0; x < MapSize; ++x) {
            bool deepInside = true;
            for (int dy = -Margin; dy <= Margin && deepInside; ++dy) {
                for (int dx = -Margin; dx <= Margin && deepInside; ++dx) {
                    deepInside = inCardioidOrDisc(MapToParameter(x + dx, y + dy, MapSize, MapSize));
                }
            }
            if (deepInside) {
                ++checked;
                if (!isSetRed(PixelOf(map, x, y))) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                                  << testing::PrintToString(PixelOf(map, x, y));
                    if (++wrong == 10) {
                        return;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 3000);
}

TEST(BasePicturesTest, MapFadesToBlackInTheCorners)
{
    const QImage map = MapPicture();
    const QPoint corners[] = {{0, 0}, {MapSize - 1, 0}, {0, MapSize - 1}, {MapSize - 1, MapSize - 1}};
    for (QPoint corner : corners) {
        const Colour colour = PixelOf(map, corner.x(), corner.y());
        EXPECT_LT(colour.red(), 24) << "corner (" << corner.x() << ", " << corner.y() << ")";
        EXPECT_LT(colour.green() + colour.blue(), 8) << "corner (" << corner.x() << ", " << corner.y() << ")";
    }
}

TEST(BasePicturesTest, PicturesHaveTheirSizesAndDepths)
{
    struct Case {
        const char* name;
        QImage picture;
        QSize size;
        int colours; // palette entries; 0 for a true-colour picture
    };
    const Case cases[] = {
        {"map", MapPicture(), QSize(MapSize, MapSize), 0},
        {"sky band", SkyBandPicture(), QSize(640, SkyBandRows), 2},
        {"moon", MoonPicture(), QSize(48, 47), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.picture.isNull());
        EXPECT_EQ(c.picture.size(), c.size);
        EXPECT_EQ(c.picture.colorCount(), c.colours);
    }
    EXPECT_EQ(SkyBandPicture().format(), QImage::Format_Mono);
    EXPECT_FALSE(MapPicture().isGrayscale());
}

TEST(BasePicturesTest, SkyBandIsBlackThroughout)
{
    const QImage sky = SkyBandPicture();
    // Qt may reorder a two-colour palette as it reads it; the file's entries are black and white either way.
    ASSERT_EQ(sky.colorCount(), 2);
    EXPECT_TRUE(sky.colorTable().contains(qRgb(0, 0, 0)));
    EXPECT_TRUE(sky.colorTable().contains(qRgb(255, 255, 255)));
    for (int y = 0; y < sky.height(); ++y) {
        for (int x = 0; x < sky.width(); ++x) {
            ASSERT_EQ(PixelOf(sky, x, y), Black) << "at (" << x << ", " << y << ")";
        }
    }
}

// A full moon: black outside the disc, lit inside it, and darker maria covering a fair part of it.
TEST(BasePicturesTest, MoonIsALitDiscWithDarkerMaria)
{
    const QImage moon = MoonPicture();
    ASSERT_EQ(moon.size(), QSize(48, 47));
    EXPECT_TRUE(moon.colorTable().contains(qRgb(0, 0, 0)));
    EXPECT_TRUE(moon.colorTable().contains(qRgb(21, 20, 30)));
    EXPECT_TRUE(moon.colorTable().contains(qRgb(216, 226, 220)));

    const double centreX = 24.0;
    const double centreY = 23.5;
    int disc = 0;
    int dark = 0;
    int brightest = 0;
    for (int y = 0; y < moon.height(); ++y) {
        for (int x = 0; x < moon.width(); ++x) {
            const double reach = std::hypot(x + 0.5 - centreX, y + 0.5 - centreY);
            const int grey = qGray(moon.pixel(x, y));
            if (reach > 24.5) {
                EXPECT_EQ(PixelOf(moon, x, y), Black) << "outside the disc at (" << x << ", " << y << ")";
            } else if (reach < 21.0) {
                EXPECT_GT(grey, 60) << "unlit inside the disc at (" << x << ", " << y << ")";
                ++disc;
                dark += grey < 150 ? 1 : 0;
                brightest = std::max(brightest, grey);
            }
        }
    }
    EXPECT_GT(brightest, 190);
    EXPECT_GT(dark, disc / 8) << "too little maria";
    EXPECT_LT(dark, disc / 2) << "too much maria";
}

// At a scale K the moon is drawn from its definition, not enlarged from the asset: many more shades than the
// asset's fifteen, and reduced back to 1× the asset's picture.
TEST(BasePicturesTest, TheMoonAtAScaleIsTheAssetWithMoreDetail)
{
    EXPECT_EQ(MoonPictureAt(1), MoonPicture());
    const QImage asset = MoonPicture().convertToFormat(QImage::Format_RGB32);
    for (const int scale : {2, 4, 8}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const QImage moon = MoonPictureAt(scale);
        ASSERT_EQ(moon.size(), MoonSize * scale);
        QSet<QRgb> shades;
        for (int y = 0; y < moon.height(); ++y) {
            for (int x = 0; x < moon.width(); ++x) {
                shades.insert(moon.pixel(x, y));
            }
        }
        EXPECT_GT(shades.size(), 100);

        const QImage reduced = ReducedByArea(moon, scale);
        double difference = 0.0;
        for (int y = 0; y < asset.height(); ++y) {
            for (int x = 0; x < asset.width(); ++x) {
                difference += std::abs(qGray(reduced.pixel(x, y)) - qGray(asset.pixel(x, y)));
            }
        }
        EXPECT_LT(difference / (asset.width() * asset.height()), 4.0);

        // Where the base picture puts it: at K times the moon's place, over the black sky band.
        const QImage scene = MakeSceneSurface(scale).basePicture();
        EXPECT_EQ(scene.copy(QRect(MoonPosition * scale, moon.size())), moon);
    }
}

TEST(BasePicturesTest, SceneSurfaceShowsBackgroundSkyBandAndMoon)
{
    const DrawingSurface scene = MakeSceneSurface();
    const QImage moon = MoonPicture();
    const QRect moonArea(MoonPosition, moon.size());
    for (int y = 0; y < SceneHeight; ++y) {
        for (int x = 0; x < SceneWidth; ++x) {
            Colour expected;
            if (moonArea.contains(x, y)) {
                expected = PixelOf(moon, x - MoonPosition.x(), y - MoonPosition.y());
            } else if (y < SkyBandRows) {
                expected = Black;
            } else {
                expected = SceneBackground;
            }
            ASSERT_EQ(scene.pixel(x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(SceneBackground, Rgb(0, 2, 85));
}

TEST(BasePicturesTest, MapSurfaceShowsTheMapAndDrawsInYellow)
{
    DrawingSurface map = MakeMapSurface();
    EXPECT_EQ(map.foreground(), Rgb(255, 255, 0));
    EXPECT_TRUE(SamePicture(map.basePicture(), MapPicture()));
    SetPoint(map, 10.0f, 20.0f);
    EXPECT_EQ(map.pixel(10, 20), Rgb(255, 255, 0));
}
}
