#include "surface/DrawingSurface.h"

#include <QPainter>

#include <algorithm>

namespace {
// Qt's painter spreads the fills of a large drawing over its global thread pool and waits for them (Qt 6.4), for
// good when the pool cannot start a thread, which a limit on processes or memory may refuse at any count. The base
// is painted in strips of rows too few for the painter to spread, shared among the engine's threads instead.
constexpr int StripRows = 16;

QImage wrap(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * int(sizeof(std::uint32_t)),
                  QImage::Format_RGB32);
}
}

DrawingSurface::DrawingSurface(int width, int height, const BasePicture& base, Colour foreground,
                               const TaskRunner& strips)
    : grid_(width, height)
    , foreground_(foreground)
    , basePicture_(base)
    , pixels_(std::size_t(width) * std::size_t(height))
{
    composeBase(pixels_.data(), strips);
    markAllChanged();
}

void DrawingSurface::composeBase(std::uint32_t* pixels, const TaskRunner& strips) const
{
    QImage(reinterpret_cast<uchar*>(pixels), width(), height(), width() * int(sizeof(std::uint32_t)),
           QImage::Format_RGB32)
        .fill(QColor::fromRgb(basePicture_.background.argb()));
    if (basePicture_.picture.isNull() && basePicture_.children.empty()) {
        return;
    }
    // Each strip through a picture of its own over the same pixels, which a painter of its own may paint while the
    // others paint theirs: the whole picture's transform, clipped to the strip's rows, gives every pixel as one
    // painter over the whole would.
    strips.run((height() + StripRows - 1) / StripRows, [&](int index) {
        const int top = index * StripRows;
        QImage composed(reinterpret_cast<uchar*>(pixels), width(), height(), width() * int(sizeof(std::uint32_t)),
                        QImage::Format_RGB32);
        QPainter painter(&composed);
        // Scaled by the painter, so that no picture is ever held at the poster's size.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, basePicture_.scale != 1);
        painter.setClipRect(QRect(0, top, width(), StripRows));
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
    });
}

void DrawingSurface::reset()
{
    if (base_.empty()) {
        base_.resize(pixels_.size());
        composeBase(base_.data(), TasksInTurn());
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
    composeBase(reinterpret_cast<std::uint32_t*>(picture.bits()), TasksInTurn());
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
