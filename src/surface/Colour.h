#pragma once

#include <cstdint>

// A colour as (R, G, B), stored the way QImage::Format_RGB32 stores a pixel so that drawing is a plain store.
class Colour {
public:
    constexpr Colour() = default;

    // Channels must already lie in 0...255; Rgb() is the saturating way in.
    static constexpr Colour fromChannels(int red, int green, int blue)
    {
        return Colour(0xff000000u | (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | std::uint32_t(blue));
    }
    static constexpr Colour fromArgb(std::uint32_t argb) { return Colour(argb | 0xff000000u); }

    constexpr int red() const { return int((argb_ >> 16) & 0xff); }
    constexpr int green() const { return int((argb_ >> 8) & 0xff); }
    constexpr int blue() const { return int(argb_ & 0xff); }
    constexpr std::uint32_t argb() const { return argb_; }

    friend constexpr bool operator==(Colour, Colour) = default;

private:
    constexpr explicit Colour(std::uint32_t argb)
        : argb_(argb)
    {
    }
    std::uint32_t argb_ = 0xff000000u;
};

// Several channel formulas of the renderers exceed 255 on purpose and rely on this saturation.
// Channels are never negative in the program; a negative one is held at 0 so that no input is undefined.
constexpr int SaturateChannel(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

constexpr Colour Rgb(int red, int green, int blue)
{
    return Colour::fromChannels(SaturateChannel(red), SaturateChannel(green), SaturateChannel(blue));
}
