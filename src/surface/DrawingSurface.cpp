#include "surface/DrawingSurface.h"

#include <QPainter>

#include <algorithm>
#include <system_error>
#include <thread>

namespace {
// Qt's painter spreads the fills of a large drawing over its global thread pool and waits for them (Qt 6.4), for
// good when the pool cannot start a thread. Where this process cannot start one (a limit on processes), the base
// is painted in strips of rows too few for the painter to spread.
constexpr int StripRows = 16;

bool threadCanStart()
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

QImage wrap(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * int(sizeof(std::uint32_t)),
                  QImage::Format_RGB32);
}
}

DrawingSurface::DrawingSurface(int width, int height, const BasePicture& base, Colour foreground)
    : grid_(width, height)
    , foreground_(foreground)
    , basePicture_(base)
    , pixels_(std::size_t(width) * std::size_t(height))
{
    composeBase(pixels_.data());
    markAllChanged();
}

void DrawingSurface::composeBase(std::uint32_t* pixels) const
{
    QImage composed(reinterpret_cast<uchar*>(pixels), width(), height(), width() * int(sizeof(std::uint32_t)),
                    QImage::Format_RGB32);
    composed.fill(QColor::fromRgb(basePicture_.background.argb()));
    QPainter painter(&composed);
    // Scaled by the painter, so that no picture is ever held at the poster's size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, basePicture_.scale != 1);
    const int strip = threadCanStart() ? height() : StripRows;
    for (int top = 0; top < height(); top += strip) {
        painter.save();
        painter.setClipRect(QRect(0, top, width(), strip));
        painter.scale(basePicture_.scale, basePicture_.scale);
        if (!basePicture_.picture.isNull()) {
            painter.drawImage(QPoint(0, 0), basePicture_.picture);
        }
        for (const ChildPicture& child : basePicture_.children) {
            if (child.atScale) {
                painter.save();
                painter.resetTransform();
                painter.drawImage(child.position * basePicture_.scale, child.picture);
                painter.restore();
            } else {
                painter.drawImage(child.position, child.picture);
            }
        }
        painter.restore();
    }
}

void DrawingSurface::reset()
{
    if (base_.empty()) {
        base_.resize(pixels_.size());
        composeBase(base_.data());
    }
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

QImage DrawingSurface::takePicture()
{
    const int width = this->width();
    const int height = this->height();
    auto* pixels = new std::vector<std::uint32_t>(std::move(pixels_));
    pixels_.clear();
    base_.clear();
    grid_ = PixelGrid(0, 0);
    changed_ = PixelBounds();
    return QImage(
        reinterpret_cast<uchar*>(pixels->data()), width, height, width * qsizetype(sizeof(std::uint32_t)),
        QImage::Format_RGB32, [](void* info) { delete static_cast<std::vector<std::uint32_t>*>(info); }, pixels);
}

QImage DrawingSurface::basePicture() const
{
    if (!base_.empty()) {
        return wrap(base_, width(), height()).copy();
    }
    QImage picture(width(), height(), QImage::Format_RGB32);
    composeBase(reinterpret_cast<std::uint32_t*>(picture.bits()));
    return picture;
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
