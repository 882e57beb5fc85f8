#include "window/SurfaceView.h"

#include "window/WindowLook.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <utility>

SurfaceView::SurfaceView(DrawingSurface surface, QWidget* parent)
    : QWidget(parent)
    , surface_(std::move(surface))
{
    setFixedSize(surface_.width() + 2 * SurfaceBorder, surface_.height() + 2 * SurfaceBorder);
    // Every pixel is painted by paintEvent, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

QRect SurfaceView::drawableArea() const
{
    return QRect(SurfaceBorder, SurfaceBorder, surface_.width(), surface_.height());
}

void SurfaceView::showChanges()
{
    const QRect changed = surface_.takeChangedArea();
    if (!changed.isEmpty()) {
        update(changed.translated(SurfaceBorder, SurfaceBorder));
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

    // One surface pixel per logical pixel; at higher device-pixel ratios the pixels are enlarged, not smoothed.
    const QRect area = event->rect() & drawableArea();
    if (!area.isEmpty()) {
        painter.drawImage(area, surface_.view(), area.translated(-SurfaceBorder, -SurfaceBorder));
    }
}

void SurfaceView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const QPointF position = event->position() - QPointF(SurfaceBorder, SurfaceBorder);
    if (position.x() >= 0 && position.y() >= 0 && position.x() < surface_.width() && position.y() < surface_.height()) {
        emit pressed(float(position.x()), float(position.y()));
    }
}
