#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "fractal/ScenePictures.h"
#include "support/SoftenedComparison.h"
#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// A poster is the window's scene drawn with more detail, not another picture: reduced to the window's size and
// softened as an eye at a distance does, it shows the same sky, sea and moon, the same stars, and a sea and a
// reflection without the regular stripes that a denser grid can bring out.
namespace {
constexpr double BlurSigma = 2.0;
// The largest mean difference of a channel, of 255, that the softened pictures may show over a region.
constexpr double LookTolerance = 6.0;

// Regions of the 1× scene, kept a few blur radii away from the edges where the sky band meets the sea.
const QRect Sky(0, 0, 460, 220);
const QRect Moon(MoonPosition - QPoint(6, 6), MoonSize + QSize(12, 12));
const QRect Sea(0, SkyBandRows + 6, SceneWidth, SceneHeight - SkyBandRows - 6);

// Stars as the eye counts them: lit peaks in the sky left of the moon, each pixel at least as bright as its
// neighbours and brighter than those before it in reading order, so that a plateau counts once.
int countStars(const QImage& scene)
{
    const auto grey = [&](int x, int y) { return Sky.contains(x, y) ? qGray(scene.pixel(x, y)) : 0; };
    int stars = 0;
    for (int y = Sky.top(); y <= Sky.bottom(); ++y) {
        for (int x = Sky.left(); x <= Sky.right(); ++x) {
            const int centre = grey(x, y);
            bool peak = centre > 40;
            for (int dy = -1; dy <= 1 && peak; ++dy) {
                for (int dx = -1; dx <= 1 && peak; ++dx) {
                    const bool before = dy < 0 || (dy == 0 && dx < 0);
                    const int neighbour = grey(x + dx, y + dy);
                    peak = before ? neighbour < centre : neighbour <= centre;
                }
            }
            stars += peak ? 1 : 0;
        }
    }
    return stars;
}

// The strongest repetition from row to row of a region of a picture: the mean of each row, less its running mean
// over 81 rows, and the largest normalised autocorrelation of that over lags of 2 to 40 rows. Speckle gives little;
// horizontal stripes give much at their period.
double strongestRowPeriodicity(const QImage& picture, const QRect& region)
{
    std::vector<double> means;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        double sum = 0.0;
        for (int x = region.left(); x <= region.right(); ++x) {
            sum += qGray(picture.pixel(x, y));
        }
        means.push_back(sum / region.width());
    }
    const int rows = int(means.size());
    std::vector<double> detail(means.size());
    for (int row = 0; row < rows; ++row) {
        const int first = std::max(0, row - 40);
        const int last = std::min(rows - 1, row + 40);
        double sum = 0.0;
        for (int r = first; r <= last; ++r) {
            sum += means[std::size_t(r)];
        }
        detail[std::size_t(row)] = means[std::size_t(row)] - sum / (last - first + 1);
    }
    double energy = 0.0;
    for (const double d : detail) {
        energy += d * d;
    }
    double strongest = 0.0;
    for (int lag = 2; lag <= 40; ++lag) {
        double sum = 0.0;
        for (int row = 0; row + lag < rows; ++row) {
            sum += detail[std::size_t(row)] * detail[std::size_t(row + lag)];
        }
        strongest = std::max(strongest, sum / energy);
    }
    return strongest;
}

// The strongest row period finer than two 1× pixels, 2 to 2 K rows, in a region of a poster at K: the power spectrum of
// the rows' means less their running mean over 81 rows, summed over four strips of columns side by side so that the
// noise of each averages out, at its peak over its median. Noise and the 1× picture's own shapes give a few; a period
// that every strip shares, as a hatching, gives tens to hundreds.
double strongestFineRowPeriod(const QImage& picture, const QRect& region, int scale)
{
    constexpr int Strips = 4;
    const int rows = region.height();
    const int stripWidth = region.width() / Strips;
    std::vector<double> power;
    std::vector<int> frequencies; // in cycles over the region's rows
    for (int cycles = 1; cycles < rows / 2; ++cycles) {
        const double period = double(rows) / cycles;
        if (period >= 2.0 && period <= 2.0 * scale) {
            frequencies.push_back(cycles);
        }
    }
    power.assign(frequencies.size(), 0.0);
    for (int strip = 0; strip < Strips; ++strip) {
        std::vector<double> means;
        for (int y = region.top(); y <= region.bottom(); ++y) {
            double sum = 0.0;
            for (int x = region.left() + strip * stripWidth; x < region.left() + (strip + 1) * stripWidth; ++x) {
                sum += qGray(picture.pixel(x, y));
            }
            means.push_back(sum / stripWidth);
        }
        std::vector<double> detail(means.size());
        for (int row = 0; row < rows; ++row) {
            const int first = std::max(0, row - 40);
            const int last = std::min(rows - 1, row + 40);
            double sum = 0.0;
            for (int r = first; r <= last; ++r) {
                sum += means[std::size_t(r)];
            }
            detail[std::size_t(row)] = means[std::size_t(row)] - sum / (last - first + 1);
        }
        for (std::size_t f = 0; f < frequencies.size(); ++f) {
            double re = 0.0;
            double im = 0.0;
            for (int row = 0; row < rows; ++row) {
                const double angle = 2.0 * std::numbers::pi * frequencies[f] * row / rows;
                re += detail[std::size_t(row)] * std::cos(angle);
                im += detail[std::size_t(row)] * std::sin(angle);
            }
            power[f] += re * re + im * im;
        }
    }
    std::vector<double> sorted = power;
    std::sort(sorted.begin(), sorted.end());
    return sorted.back() / sorted[sorted.size() / 2];
}

QRect atScale(const QRect& region, int scale)
{
    return QRect(region.topLeft() * scale, region.size() * scale);
}

// The most that the sea's rows may repeat: the 1× rule of the sea, drawn on a denser grid with one phase per row,
// gives stripes of 0.49 to 0.72 at K = 2 to 8; speckle stays below 0.1.
constexpr double StripeLimit = 0.2;

// The most that a reflection's rows may repeat at a period finer than two 1× pixels: the dense drawing, with every
// step of a column mirrored, and the open sea give 3 to 6; a reflection mirrored at the same heights in every column
// gave 25 at low quality and K = 8, 73 at high quality and K = 4, with a period of 0.9 of a 1× pixel.
constexpr double FineStripeLimit = 12.0;

TEST(ScaledSceneLookTest, APosterReducedToTheWindowsSizeLooksLikeTheWindowsScene)
{
#ifdef ICEBERG_SANITIZED
    GTEST_SKIP() << "a scene at 8 costs 512 times one at 1; the plain build checks these";
#endif
    // Without a set: the sky, its stars, the moon and the open sea; with one, the reflection below the ice.
    const FractalParameters open = WithC(2.0, 0.0, LowQualityStep);
    const FractalParameters iceberg = WithC(Presets[0].Cx, Presets[0].Cy, LowQualityStep);
    const QRect belowTheIce(0, 340, SceneWidth, SceneHeight - 340);
    const QRect reflection(180, 330, 340, 60); // inside the reflection of the iceberg, away from its ragged edges
    const QImage window = *DrawScenePicture(open, 1);
    const QImage windowIceberg = *DrawScenePicture(iceberg, 1);
    const ChannelPlanes windowSoftened = GaussianBlurred(window, BlurSigma);
    const ChannelPlanes windowIcebergSoftened = GaussianBlurred(windowIceberg, BlurSigma);
    const int windowStars = countStars(window);
    ASSERT_GT(windowStars, 100);

    for (const int scale : {2, 4, 8}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const QImage poster = *DrawScenePicture(open, scale);
        const QImage reduced = ReducedByArea(poster, scale);
        const ChannelPlanes softened = GaussianBlurred(reduced, BlurSigma);
        EXPECT_LE(MeanChannelDifference(softened, windowSoftened, Sky), LookTolerance);
        EXPECT_LE(MeanChannelDifference(softened, windowSoftened, Moon), LookTolerance);
        EXPECT_LE(MeanChannelDifference(softened, windowSoftened, Sea), LookTolerance);
        EXPECT_EQ(countStars(reduced), windowStars);
        EXPECT_LT(strongestRowPeriodicity(poster, atScale(Sea, scale)), StripeLimit);

        const QImage icebergPoster = *DrawScenePicture(iceberg, scale);
        const ChannelPlanes icebergSoftened = GaussianBlurred(ReducedByArea(icebergPoster, scale), BlurSigma);
        EXPECT_LE(MeanChannelDifference(icebergSoftened, windowIcebergSoftened, belowTheIce), LookTolerance);
        EXPECT_LT(strongestFineRowPeriod(icebergPoster, atScale(reflection, scale), scale), FineStripeLimit);
    }
    // The window's own quality, where the reflection's columns are densest.
    const int scale = 4;
    const QImage highQuality = *DrawScenePicture(WithC(Presets[0].Cx, Presets[0].Cy, HighQualityStep), scale);
    EXPECT_LT(strongestFineRowPeriod(highQuality, atScale(reflection, scale), scale), FineStripeLimit);
}
}
