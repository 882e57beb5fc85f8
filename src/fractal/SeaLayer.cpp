#include "SeaLayer.h"

#include "HelperThread.h"
#include "RoundHalfEven.h"
#include "UniformRandom.h"

#include <array>
#include <cmath>
#include <vector>

namespace {
constexpr int FirstA = 100;
constexpr int LastA = 600;
constexpr int FirstB = 225;
constexpr int LastB = 670;
constexpr int Candidates = LastB - FirstB + 1; // for each a

// The colour's green depends on b alone and its blue on a alone: each computed once, by the same formula.
struct SeaColours {
    std::array<int, LastB + 1> green{};
    std::array<int, LastA + 1> blue{};

    SeaColours()
    {
        for (int b = FirstB; b <= LastB; ++b) {
            green[std::size_t(b)] = RoundHalfEven(std::fabs(50.0 * std::cos(b / 5.0)));
        }
        for (int a = FirstA; a <= LastA; ++a) {
            blue[std::size_t(a)] = RoundHalfEven(std::fabs(50.0 * std::sin(a / 30.0 + 15.0) + 90.0));
        }
    }
};

const SeaColours& Colours()
{
    static const SeaColours colours;
    return colours;
}

// The sea points of the candidates a = firstA ... endA - 1, in drawing order, with random the sequence as it
// stands at firstA. Returns how many pixels it wrote to out; widens bounds by them.
std::size_t PlaceSeaColumns(int firstA, int endA, UniformRandomSequence random, PixelGrid grid, PlacedPixel* out,
                            PixelBounds& bounds)
{
    const SeaColours& colours = Colours();
    PixelBounds placedBounds;
    std::size_t placed = 0;
    for (int a = firstA; a < endA; ++a) {
        for (int b = FirstB; b <= LastB; ++b) {
            // Every candidate draws its random value, whether it lands on the sea or not.
            const float j = random.next();
            const double v = j + 0.7 * b + 0.5 * a + 90.0;
            if (v - 255.0 > SeaTop) {
                // Only a candidate that is drawn needs its wave.
                const double u = 0.87 * (1.5 * a) - 0.5 * (2.0 * b) + 60.0;
                const double waveX = 250.0 + u + 30.0 * std::sin(v);
                int px;
                int py;
                if (grid.locate(float(waveX), float(v - 255.0), px, py)) {
                    const Colour colour = Rgb(0, colours.green[std::size_t(b)], colours.blue[std::size_t(a)]);
                    out[placed++] = {grid.indexOf(px, py), colour.argb()};
                    placedBounds.include(px, py);
                }
            }
        }
    }
    bounds.include(placedBounds);
    return placed;
}

// Room for every candidate's pixel; one sea at a time per thread, since the sea never yields.
PlacedPixel* SeaPixels()
{
    thread_local std::vector<PlacedPixel> pixels(std::size_t(LastA + 1 - FirstA) * Candidates);
    return pixels.data();
}

// The sea in bands of a, drawn in order by the calling thread; the helper computes bands from the back while
// the calling thread computes them from the front.
class SeaBands final : private HelperThread::Job {
public:
    static constexpr int Count = 16;

    SeaBands(const PixelGrid& grid, UniformRandomSequence random, HelperThread* helper)
        : grid_(grid)
        , random_(random)
        , helper_(helper)
    {
        for (int band = 0; band < Count; ++band) {
            bands_[std::size_t(band)].firstA = FirstA + band * (LastA + 1 - FirstA) / Count;
        }
        for (int band = 0; band < Count; ++band) {
            bands_[std::size_t(band)].endA = band + 1 < Count ? bands_[std::size_t(band) + 1].firstA : LastA + 1;
        }
        const std::lock_guard lock(helper_->mutex());
        helper_->enter(this);
    }

    ~SeaBands()
    {
        std::unique_lock lock(helper_->mutex());
        helper_->leave(this);
        while (inFlight_ != 0) {
            helper_->waitForChange(lock, std::chrono::microseconds(200));
        }
    }

    void draw(DrawingSurface& surface)
    {
        std::unique_lock lock(helper_->mutex());
        for (int next = 0; next < Count;) {
            Band& band = bands_[std::size_t(next)];
            if (band.done) {
                lock.unlock();
                surface.setPlacedPixels(pixels_ + firstPixel(band), band.placed, band.bounds);
                lock.lock();
                ++next;
            } else if (front_ < back_) {
                compute(front_++, lock);
            } else {
                helper_->waitForChange(lock, std::chrono::microseconds(200));
            }
        }
    }

private:
    struct Band {
        int firstA = 0;
        int endA = 0;
        std::size_t placed = 0;
        PixelBounds bounds;
        bool done = false;
    };

    bool helpOnce(std::unique_lock<std::mutex>& lock) override
    {
        if (front_ >= back_) {
            return false;
        }
        compute(--back_, lock);
        return true;
    }

    std::size_t firstPixel(const Band& band) const { return std::size_t(band.firstA - FirstA) * Candidates; }

    void compute(int index, std::unique_lock<std::mutex>& lock)
    {
        Band& band = bands_[std::size_t(index)];
        ++inFlight_;
        lock.unlock();
        UniformRandomSequence random = random_;
        random.skip(std::uint64_t(band.firstA - FirstA) * Candidates);
        band.placed = PlaceSeaColumns(band.firstA, band.endA, random, grid_, pixels_ + firstPixel(band),
                                      band.bounds);
        lock.lock();
        band.done = true;
        --inFlight_;
        helper_->announce();
    }

    PixelGrid grid_;
    UniformRandomSequence random_;
    HelperThread* helper_;
    std::array<Band, Count> bands_;
    PlacedPixel* pixels_ = SeaPixels();
    int front_ = 0;
    int back_ = Count;
    int inFlight_ = 0;
};
}

void DrawSea(DrawingSurface& Picture1)
{
    const UniformRandomSequence start = CurrentUniformRandom();
    UniformRandomSequence after = start;
    after.skip(std::uint64_t(LastA + 1 - FirstA) * Candidates);
    if (HelperThread* const helper = HelperThread::instance()) {
        SeaBands bands(Picture1.grid(), start, helper);
        bands.draw(Picture1);
    } else {
        PlacedPixel* const pixels = SeaPixels();
        PixelBounds bounds;
        const std::size_t placed = PlaceSeaColumns(FirstA, LastA + 1, start, Picture1.grid(), pixels, bounds);
        Picture1.setPlacedPixels(pixels, placed, bounds);
    }
    ContinueUniformRandom(after);
}
