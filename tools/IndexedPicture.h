#pragma once

#include <QByteArray>
#include <QRgb>

#include <cstdint>
#include <vector>

// A palette picture as the BMP and ICO files hold it: one palette index per pixel, top row first, and for an icon
// a transparency mask (the icon's AND mask).
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> indices;
    std::vector<bool> transparent; // empty: every pixel opaque

    IndexedPicture(int width, int height, std::vector<QRgb> palette);

    std::uint8_t index(int x, int y) const { return indices[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    void setIndex(int x, int y, std::uint8_t value)
    {
        indices[std::size_t(y) * std::size_t(width) + std::size_t(x)] = value;
    }
    bool isTransparent(int x, int y) const
    {
        return !transparent.empty() && transparent[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

// An uncompressed BMP file (BITMAPINFOHEADER, biCompression 0) at 1, 4 or 8 bits per pixel.
QByteArray BmpFileBytes(const IndexedPicture& picture, int bitsPerPixel);

// An ICO file holding every picture as a 4-bit bitmap with its AND mask, in the given order.
QByteArray IcoFileBytes(const std::vector<IndexedPicture>& pictures);
