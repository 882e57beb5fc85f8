#include "window/SurfaceView.h"

#include "window/ClassicLook.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <utility>

SurfaceView::SurfaceView(DrawingSurface surface, QWidget* parent, int scale)
    : QWidget(parent)
    , surface_(std::move(surface))
    , scale_(scale)
{
    setFixedSize(logicalSize() + QSize(2 * SurfaceBorder, 2 * SurfaceBorder));
    // Every pixel is painted by paintEvent, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void SurfaceView::replaceSurface(DrawingSurface surface, int scale)
{
    surface_ = std::move(surface);
    scale_ = scale;
    surface_.takeChangedArea();
    update(drawableArea());
}

QRect SurfaceView::drawableArea() const
{
    return QRect(QPoint(SurfaceBorder, SurfaceBorder), logicalSize());
}

void SurfaceView::showChanges()
{
    const QRect changed = surface_.takeChangedArea();
    if (!changed.isEmpty()) {
        // The logical pixels that hold the changed ones.
        const QRect logical(QPoint(changed.left() / scale_, changed.top() / scale_),
                            QPoint(changed.right() / scale_, changed.bottom() / scale_));
        update(logical.translated(SurfaceBorder, SurfaceBorder));
    }
}

void SurfaceView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const int right = width() - 1;
    const int bottom = height() - 1;
    const auto line = [&painter](QRgb colour, int x1, int y1, int x2, int y2) {
        painter.setPen(QColor::fromRgb(colour));
        painter.drawLine(x1, y1, x2, y2);
    };
    line(Shadow3D, 0, 0, right - 1, 0);
    line(Shadow3D, 0, 0, 0, bottom - 1);
    line(DarkShadow3D, 1, 1, right - 2, 1);
    line(DarkShadow3D, 1, 1, 1, bottom - 2);
    line(Highlight3D, 0, bottom, right, bottom);
    line(Highlight3D, right, 0, right, bottom);
    line(Light3D, 1, bottom - 1, right - 1, bottom - 1);
    line(Light3D, right - 1, 1, right - 1, bottom - 1);

    if (hasFocus()) {
        // The focus shows on the inner ring of the border, every other pixel inverted, and never on the pixels
        // of the surface.
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen dots(Qt::white, 1, Qt::CustomDashLine);
        dots.setDashPattern({1, 1});
        painter.setPen(dots);
        painter.drawRect(QRect(1, 1, width() - 3, height() - 3));
        painter.restore();
    }

    // K × K surface pixels per logical pixel: one to one on a screen of ratio K, smoothly reduced on one of a
    // smaller ratio; at 1, on any screen, enlarged and not smoothed.
    const QRect area = event->rect() & drawableArea();
    if (!area.isEmpty()) {
        const QRect source = area.translated(-SurfaceBorder, -SurfaceBorder);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ != 1 && devicePixelRatioF() != scale_);
        painter.drawImage(area, surface_.view(), QRect(source.topLeft() * scale_, source.size() * scale_));
    }
}

void SurfaceView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const QPointF position = event->position() - QPointF(SurfaceBorder, SurfaceBorder);
    const QSize size = logicalSize();
    if (position.x() >= 0 && position.y() >= 0 && position.x() < size.width() && position.y() < size.height()) {
        emit pressed(float(position.x()), float(position.y()));
    }
}
