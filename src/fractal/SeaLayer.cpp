#include "fractal/SeaLayer.h"

#include "engine/ColumnEngine.h"
#include "surface/RoundHalfEven.h"
#include "fractal/SceneFormulas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {
// Candidates a column of the engine takes at least: a strip of a few values of a at the window's size, one on a
// poster.
constexpr int StripCandidates = 4096;

class SeaColumns final : public ColumnJob {
public:
    SeaColumns(int scale, const PixelGrid& grid)
        : scale_(scale)
        , grid_(grid)
        , aCount_((SeaLastA - SeaFirstA) * scale + 1)
        , bCount_((SeaLastB - SeaFirstB) * scale + 1)
        , stripWidth_(std::max(1, StripCandidates / bCount_))
    {
        // The colour's green depends on b alone and its blue on a alone: each computed once, by the same formula.
        for (int row = 0; row < bCount_; ++row) {
            green_.push_back(RoundHalfEven(std::fabs(50.0 * std::cos(b(row) / 5.0))));
        }
        for (int column = 0; column < aCount_; ++column) {
            blue_.push_back(RoundHalfEven(std::fabs(50.0 * std::sin(a(column) / 30.0 + 15.0) + 90.0)));
        }
    }

    long columnCount() const override { return (aCount_ + stripWidth_ - 1) / stripWidth_; }

    std::unique_ptr<Column> column(long index) const override
    {
        auto strip = std::make_unique<Strip>();
        strip->firstA = int(index) * stripWidth_;
        strip->endA = std::min(aCount_, strip->firstA + stripWidth_);
        return strip;
    }

    bool sameInput(const Column&, const Column&) const override { return true; }

    void scan(Column& base) const override
    {
        auto& strip = static_cast<Strip&>(base);
        const std::size_t candidates = std::size_t(strip.endA - strip.firstA) * std::size_t(bCount_);
        strip.pieces = 1;
        strip.randomValues = candidates * std::size_t(SeaRandomValues(scale_));
        strip.pixels = candidates;
    }

    void place(const Column& base, int, PlacedPixels& out) const override
    {
        const auto& strip = static_cast<const Strip&>(base);
        UniformRandomSequence random = strip.random;
        out.pixels.reserve(std::size_t(strip.endA - strip.firstA) * std::size_t(bCount_));
        for (int column = strip.firstA; column < strip.endA; ++column) {
            const double a = this->a(column);
            for (int row = 0; row < bCount_; ++row) {
                // Every candidate draws its random values, whether it lands on the sea or not.
                const float j = random.next();
                const float k = scale_ == 1 ? 0.0f : random.next();
                const double b = this->b(row);
                const double v = j + 0.7 * b + 0.5 * a + 90.0;
                if (v - 255.0 > SeaTop) {
                    // Only a candidate that is drawn needs its wave.
                    const double u = 0.87 * (1.5 * a) - 0.5 * (2.0 * b) + 60.0;
                    const double phase = scale_ == 1 ? v : v + 2.0 * std::numbers::pi * (double(k) - 0.5);
                    const double waveX = 250.0 + u + 30.0 * std::sin(phase);
                    out.place(grid_, float(waveX * scale_), float((v - 255.0) * scale_),
                              Rgb(0, green_[std::size_t(row)], blue_[std::size_t(column)]));
                }
            }
        }
    }

private:
    struct Strip : Column {
        int firstA = 0; // the columns of a, firstA to endA - 1
        int endA = 0;
    };

    double a(int column) const { return SeaFirstA + double(column) / scale_; }
    double b(int row) const { return SeaFirstB + double(row) / scale_; }

    int scale_;
    PixelGrid grid_;
    int aCount_;
    int bCount_;
    int stripWidth_;
    std::vector<int> green_;
    std::vector<int> blue_;
};
}

bool DrawSea(DrawingSurface& Picture1, const DrawingContext& context)
{
    const SeaColumns strips(context.scale, Picture1.grid());
    const double count = double(strips.columnCount());
    return DrawColumns(
        strips, Picture1, context.random,
        [&](long strip) {
            if (context.progress) {
                context.progress(double(strip + 1) / count);
            }
            return !context.drawing.stopped();
        },
        context.drawing);
}
