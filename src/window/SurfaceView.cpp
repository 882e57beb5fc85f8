#include "window/SurfaceView.h"

#include "window/WindowLook.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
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

QPointF SurfaceView::onSurface(const QMouseEvent* event) const
{
    return event->position() - QPointF(SurfaceBorder, SurfaceBorder);
}

void SurfaceView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const QPointF position = onSurface(event);
    const QSize size = logicalSize();
    if (position.x() >= 0 && position.y() >= 0 && position.x() < size.width() && position.y() < size.height()) {
        dragging_ = true;
        dragPixel_ = QPoint(int(position.x()), int(position.y()));
        emit pressed(float(position.x()), float(position.y()));
    }
}

void SurfaceView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || event->buttons() == Qt::NoButton) {
        // Plain moves go on to the window, as for any control that does not track the mouse.
        event->ignore();
        return;
    }
    event->accept();
    const QPointF position = onSurface(event);
    const QSize size = logicalSize();
    const double x = std::clamp(position.x(), 0.0, double(size.width() - 1));
    const double y = std::clamp(position.y(), 0.0, double(size.height() - 1));
    const QPoint pixel{int(x), int(y)};
    // Moves within the pixel of the press leave a press without a move what it was.
    if (pixel != dragPixel_) {
        dragPixel_ = pixel;
        emit dragged(float(x), float(y));
    }
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool ended = dragging_ && event->buttons() == Qt::NoButton;
    if (event->buttons() == Qt::NoButton) {
        dragging_ = false;
    }
    QWidget::mouseReleaseEvent(event);
    if (ended) {
        emit released();
    }
}

void SurfaceView::keyPressEvent(QKeyEvent* event)
{
    const struct {
        int key;
        int dx;
        int dy;
    } arrows[] = {{Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, 1}};
    if (isSignalConnected(QMetaMethod::fromSignal(&SurfaceView::arrowPressed))
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        for (const auto& arrow : arrows) {
            if (event->key() == arrow.key) {
                event->accept();
                emit arrowPressed(arrow.dx, arrow.dy);
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}
