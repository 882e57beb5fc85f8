#pragma once

#include <QImage>

#include <cstdint>
#include <unordered_map>
#include <vector>

// Up to 256 colours for a whole animation by median cut over the pixels of a few of its frames: each box of
// colours is split at the median of its widest channel until there are enough, and stands for the mean of its
// pixels. One palette for every frame, so that what does not move does not flicker.
class GifPalette {
public:
    explicit GifPalette(const std::vector<QImage>& samples);

    // 0xffRRGGBB, at least one.
    const std::vector<std::uint32_t>& colours() const { return colours_; }

    // The nearest colour's index, remembered for the next pixel of the same colour.
    std::uint8_t indexOf(std::uint32_t rgb);

private:
    std::vector<std::uint32_t> colours_;
    std::unordered_map<std::uint32_t, std::uint8_t> nearest_;
};
