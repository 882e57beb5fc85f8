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
#include <vector>

// A poster is the window's scene drawn with more detail, not another picture: reduced to the window's size and
// softened as an eye at a distance does, it shows the same sky, sea and moon, the same stars, and a sea without the
// regular stripes that a denser grid can bring out.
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

QRect atScale(const QRect& region, int scale)
{
    return QRect(region.topLeft() * scale, region.size() * scale);
}

// The most that the sea's rows may repeat: the 1× rule of the sea, drawn on a denser grid with one phase per row,
// gives stripes of 0.49 to 0.72 at K = 2 to 8; speckle stays below 0.1.
constexpr double StripeLimit = 0.2;

TEST(ScaledSceneLookTest, APosterReducedToTheWindowsSizeLooksLikeTheWindowsScene)
{
#ifdef ICEBERG_SANITIZED
    GTEST_SKIP() << "a scene at 8 costs 512 times one at 1; the plain build checks these";
#endif
    // Without a set: the sky, its stars, the moon and the open sea; with one, the reflection below the ice.
    const FractalParameters open = WithC(2.0, 0.0, LowQualityStep);
    const FractalParameters iceberg = WithC(Presets[0].Cx, Presets[0].Cy, LowQualityStep);
    const QRect belowTheIce(0, 340, SceneWidth, SceneHeight - 340);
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

        const ChannelPlanes icebergSoftened
            = GaussianBlurred(ReducedByArea(*DrawScenePicture(iceberg, scale), scale), BlurSigma);
        EXPECT_LE(MeanChannelDifference(icebergSoftened, windowIcebergSoftened, belowTheIce), LookTolerance);
    }
}
}
