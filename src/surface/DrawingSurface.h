#pragma once

#include "Colour.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <climits>
#include <cstdint>
#include <vector>

// One drawable area of a window control: a fixed base picture, drawn points on top of it, and a record of the
// area that changed since a display last looked, so that a display repaints in batches instead of per point.
//
// Coordinates are pixels, origin at the top-left pixel. A point (x, y) selects the pixel whose area
// [px, px + 1) × [py, py + 1) contains it, that is px = floor(x), py = floor(y). Points on no pixel of the area,
// NaN and infinite coordinates included, are ignored.
class DrawingSurface {
public:
    struct ChildPicture {
        QPoint position;
        QImage picture;
    };

    struct BasePicture {
        Colour background;
        QImage picture; // at (0, 0); may be null
        std::vector<ChildPicture> children; // stacked in this order, the last on top
    };

    DrawingSurface(int width, int height, const BasePicture& base, Colour foreground = Rgb(0, 0, 0));

    int width() const { return width_; }
    int height() const { return height_; }
    Colour foreground() const { return foreground_; }

    // Shows the base picture again; every drawn point disappears.
    void reset();

    // No blending: the colour replaces what was there.
    void setPoint(float x, float y, Colour colour)
    {
        // Written so that NaN fails the test; for x >= 0 the conversion truncates, which is floor.
        if (!(x >= 0.0f && x < widthLimit_ && y >= 0.0f && y < heightLimit_)) {
            return;
        }
        const int px = int(x);
        const int py = int(y);
        pixels_[std::size_t(py) * std::size_t(width_) + std::size_t(px)] = colour.argb();
        if (px < changedLeft_) changedLeft_ = px;
        if (px > changedRight_) changedRight_ = px;
        if (py < changedTop_) changedTop_ = py;
        if (py > changedBottom_) changedBottom_ = py;
    }

    // x and y must lie inside the area.
    Colour pixel(int x, int y) const;

    // The current pixels without a copy: valid while the surface lives, and it changes as points are drawn.
    QImage view() const;
    // A copy of the current pixels that later drawing does not touch.
    QImage snapshot() const { return view().copy(); }
    QImage basePicture() const;

    // The bounding box of everything drawn or reset since the last call (empty if nothing changed).
    QRect takeChangedArea();
    bool hasChanges() const { return changedLeft_ <= changedRight_; }

private:
    void markAllChanged();

    int width_;
    int height_;
    float widthLimit_;
    float heightLimit_;
    Colour foreground_;
    std::vector<std::uint32_t> base_;
    std::vector<std::uint32_t> pixels_;
    int changedLeft_ = INT_MAX;
    int changedTop_ = INT_MAX;
    int changedRight_ = -1;
    int changedBottom_ = -1;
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
