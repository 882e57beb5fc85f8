#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// The colours of a few frames spread over an animation, counted frame by frame as they come, so that a large
// animation holds none of them: in bins of 5 bits a channel, each with the count and the sums of its exact colours.
class GifColours {
public:
    struct Bin {
        std::uint64_t count = 0;
        std::array<std::uint64_t, 3> sum{};
    };

    void count(const QImage& frame);

    // Empty until a frame is counted, then one for each bin.
    const std::vector<Bin>& bins() const { return bins_; }

private:
    std::vector<Bin> bins_;
};

// Up to 256 colours for a whole animation by median cut over the pixels counted: each box of colours is split at
// the median of its widest channel until there are enough, and stands for the mean of its pixels. One palette for
// every frame, so that what does not move does not flicker.
class GifPalette {
public:
    explicit GifPalette(const GifColours& colours);

    // 0xffRRGGBB, at least one.
    const std::vector<std::uint32_t>& colours() const { return colours_; }

    // The nearest colour's index, remembered for the next pixel of the same colour.
    std::uint8_t indexOf(std::uint32_t rgb);

private:
    struct Release {
        void operator()(std::uint16_t* table) const { std::free(table); }
    };

    std::vector<std::uint32_t> colours_;
    // For each colour, its index and one, or 0 until it is met: the pages of the colours met are all that a long
    // animation ever touches, 32 MB at most, where a map grew with every colour.
    std::unique_ptr<std::uint16_t[], Release> nearest_;
};
