#include "DrawingSurface.h"

#include <QPainter>

#include <algorithm>

namespace {
QImage wrap(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * int(sizeof(std::uint32_t)),
                  QImage::Format_RGB32);
}
}

DrawingSurface::DrawingSurface(int width, int height, const BasePicture& base, Colour foreground)
    : grid_(width, height)
    , foreground_(foreground)
    , base_(std::size_t(width) * std::size_t(height))
{
    QImage composed(width, height, QImage::Format_RGB32);
    composed.fill(QColor::fromRgb(base.background.argb()));
    {
        QPainter painter(&composed);
        if (!base.picture.isNull()) {
            painter.drawImage(QPoint(0, 0), base.picture);
        }
        for (const ChildPicture& child : base.children) {
            painter.drawImage(child.position, child.picture);
        }
    }
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(composed.constScanLine(y));
        std::copy(line, line + width, base_.begin() + std::ptrdiff_t(y) * width);
    }
    pixels_ = base_;
    markAllChanged();
}

void DrawingSurface::reset()
{
    std::copy(base_.begin(), base_.end(), pixels_.begin());
    markAllChanged();
}

Colour DrawingSurface::pixel(int x, int y) const
{
    return Colour::fromArgb(pixels_[grid_.indexOf(x, y)]);
}

QImage DrawingSurface::view() const
{
    return wrap(pixels_, width(), height());
}

QImage DrawingSurface::basePicture() const
{
    return wrap(base_, width(), height()).copy();
}

QRect DrawingSurface::takeChangedArea()
{
    const QRect area
        = hasChanges() ? QRect(QPoint(changed_.left, changed_.top), QPoint(changed_.right, changed_.bottom)) : QRect();
    changed_ = PixelBounds();
    return area;
}

void DrawingSurface::markAllChanged()
{
    changed_.include(0, 0);
    changed_.include(width() - 1, height() - 1);
}
