#pragma once

#include "surface/Colour.h"
#include "surface/TaskRunner.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

// The pixels of a drawable area as a grid: which pixel a point falls on. A plain value, so that points can be
// located away from the surface, on another thread.
//
// A point (x, y) selects the pixel whose area [px, px + 1) × [py, py + 1) contains it, that is px = floor(x),
// py = floor(y). Points on no pixel of the area, NaN and infinite coordinates included, are on none.
class PixelGrid {
public:
    PixelGrid(int width, int height)
        : width_(width)
        , height_(height)
        , widthLimit_(float(width))
        , heightLimit_(float(height))
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }

    bool locate(float x, float y, int& px, int& py) const
    {
        // Written so that NaN fails the test; for x >= 0 the conversion truncates, which is floor.
        if (!(x >= 0.0f && x < widthLimit_ && y >= 0.0f && y < heightLimit_)) {
            return false;
        }
        px = int(x);
        py = int(y);
        return true;
    }

    // Pixels are stored row by row.
    std::uint32_t indexOf(int px, int py) const
    {
        return std::uint32_t(py) * std::uint32_t(width_) + std::uint32_t(px);
    }

private:
    int width_;
    int height_;
    float widthLimit_;
    float heightLimit_;
};

// The smallest rectangle of pixels holding every pixel included so far; empty at first.
struct PixelBounds {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;

    bool isEmpty() const { return left > right; }
    void include(int px, int py)
    {
        if (px < left)
            left = px;
        if (px > right)
            right = px;
        if (py < top)
            top = py;
        if (py > bottom)
            bottom = py;
    }
    void include(const PixelBounds& other)
    {
        if (!other.isEmpty()) {
            include(other.left, other.top);
            include(other.right, other.bottom);
        }
    }
};

// A point already located on a grid: the index of its pixel and its colour. Left uninitialised by default, since
// renderers size their buffers for millions of them before they fill them.
struct PlacedPixel {
    PlacedPixel() { }
    constexpr PlacedPixel(std::uint32_t index, std::uint32_t argb)
        : index(index)
        , argb(argb)
    {
    }

    std::uint32_t index;
    std::uint32_t argb;
};

// Points located away from the surface, in drawing order, with the area they cover.
struct PlacedPixels {
    std::vector<PlacedPixel> pixels;
    PixelBounds bounds;

    void place(const PixelGrid& grid, float x, float y, Colour colour)
    {
        int px;
        int py;
        if (grid.locate(x, y, px, py)) {
            pixels.push_back({grid.indexOf(px, py), colour.argb()});
            bounds.include(px, py);
        }
    }
};

// One drawable area of a window control: a fixed base picture, drawn points on top of it, and a record of the
// area that changed since a display last looked, so that a display repaints in batches instead of per point.
//
// Coordinates are pixels, origin at the top-left pixel; a point selects its pixel as PixelGrid says, and points on
// no pixel of the area are ignored.
class DrawingSurface {
public:
    struct ChildPicture {
        QPoint position;
        QImage picture;
        bool atScale = false; // already K times larger: drawn at its own pixels
    };

    // Positions are those of the window's surface; at a scale K the pictures are drawn K times larger, smoothly,
    // at K times their positions.
    struct BasePicture {
        Colour background;
        QImage picture; // at (0, 0); may be null
        std::vector<ChildPicture> children; // stacked in this order, the last on top
        int scale = 1;
    };

    // The base is painted in strips of rows, as tasks of strips.
    DrawingSurface(int width, int height, const BasePicture& base, Colour foreground = Rgb(0, 0, 0),
                   const TaskRunner& strips = TasksInTurn());

    int width() const { return grid_.width(); }
    int height() const { return grid_.height(); }
    const PixelGrid& grid() const { return grid_; }
    Colour foreground() const { return foreground_; }

    // Shows the base picture again; every drawn point disappears.
    void reset();

    // No blending: the colour replaces what was there.
    void setPoint(float x, float y, Colour colour)
    {
        int px;
        int py;
        if (grid_.locate(x, y, px, py)) {
            pixels_[grid_.indexOf(px, py)] = colour.argb();
            changed_.include(px, py);
        }
    }

    // The same as SetPoint for each pixel in order, for points located on grid() beforehand.
    void setPlacedPixels(const PlacedPixels& placed)
    {
        std::uint32_t* const pixels = pixels_.data();
        for (const PlacedPixel& pixel : placed.pixels) {
            pixels[pixel.index] = pixel.argb;
        }
        changed_.include(placed.bounds);
    }

    // The same without marking the area as changed, so that threads may write disjoint pixels at the same time;
    // markChanged() marks it afterwards.
    void writePlacedPixels(const PlacedPixel* first, std::size_t count)
    {
        std::uint32_t* const pixels = pixels_.data();
        for (std::size_t n = 0; n < count; ++n) {
            pixels[first[n].index] = first[n].argb;
        }
    }
    void markChanged(const PixelBounds& bounds) { changed_.include(bounds); }

    // The pixels of a layer of the surface's size that are not 0 (no colour is: its alpha is opaque), within the
    // rectangle from (left, top) to (right, bottom), without marking the area as changed, as writePlacedPixels.
    void writeLayer(const std::uint32_t* layer, int left, int top, int right, int bottom)
    {
        std::uint32_t* const pixels = pixels_.data();
        for (int y = top; y <= bottom; ++y) {
            const std::size_t row = std::size_t(y) * std::size_t(width());
            for (int x = left; x <= right; ++x) {
                const std::uint32_t value = layer[row + std::size_t(x)];
                if (value != 0) {
                    pixels[row + std::size_t(x)] = value;
                }
            }
        }
    }

    // x and y must lie inside the area.
    Colour pixel(int x, int y) const;

    // The current pixels without a copy: valid while the surface lives, and it changes as points are drawn.
    QImage view() const;
    // A copy of the current pixels that later drawing does not touch.
    QImage snapshot() const { return view().copy(); }
    // The pixels themselves, without a copy, for a poster: the surface is left empty.
    QImage takePicture();
    QImage basePicture() const;

    // The bounding box of everything drawn or reset since the last call (empty if nothing changed).
    QRect takeChangedArea();
    bool hasChanges() const { return !changed_.isEmpty(); }

private:
    void markAllChanged();
    void composeBase(std::uint32_t* pixels, const TaskRunner& strips) const;

    PixelGrid grid_;
    Colour foreground_;
    BasePicture basePicture_;
    // The composed base, kept from the first reset on; a poster that is never reset never holds a second copy.
    std::vector<std::uint32_t> base_;
    std::vector<std::uint32_t> pixels_;
    PixelBounds changed_;
};

inline void ResetSurface(DrawingSurface& surface)
{
    surface.reset();
}

inline void SetPoint(DrawingSurface& surface, float x, float y, Colour colour)
{
    surface.setPoint(x, y, colour);
}

// Without a colour the surface's foreground colour is used.
inline void SetPoint(DrawingSurface& surface, float x, float y)
{
    surface.setPoint(x, y, surface.foreground());
}
