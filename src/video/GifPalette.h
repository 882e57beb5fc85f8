#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <unordered_map>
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
    std::vector<std::uint32_t> colours_;
    std::unordered_map<std::uint32_t, std::uint8_t> nearest_;
};
