#pragma once

#include "surface/DrawingSurface.h"

#include <QWidget>

// The sunken border around each drawable area, in pixels.
constexpr int SurfaceBorder = 2;

// Shows one drawing surface inside a sunken border, and reports presses on its drawable area. The surface is drawn
// at a scale K, K × K of its pixels to a logical pixel of the view, and keeps the image, so the view can repaint
// any part of itself at any time.
class SurfaceView : public QWidget {
    Q_OBJECT
public:
    SurfaceView(DrawingSurface surface, QWidget* parent = nullptr, int scale = 1);

    DrawingSurface& surface() { return surface_; }
    const DrawingSurface& surface() const { return surface_; }
    int scale() const { return scale_; }

    // A surface of the same logical size at another scale, in place of the current one; only while nothing draws
    // on it.
    void replaceSurface(DrawingSurface surface, int scale);

    // The drawable area in the view's own coordinates.
    QRect drawableArea() const;

    // Schedules a repaint of whatever was drawn or reset since the last call.
    void showChanges();

signals:
    // Any button, at (x, y) in logical pixels of the drawable area; presses on the border are not reported.
    void pressed(float x, float y);
    // After a reported press, the pointer moved to another pixel with a button still held; outside the area it
    // is kept to the nearest edge.
    void dragged(float x, float y);
    // The last button of a reported press was let go.
    void released();
    // An arrow key while the view has the focus, as the step in pixels; only a view whose signal is connected
    // takes the key.
    void arrowPressed(int dx, int dy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointF onSurface(const QMouseEvent* event) const;
    QSize logicalSize() const { return QSize(surface_.width() / scale_, surface_.height() / scale_); }

    DrawingSurface surface_;
    int scale_;
    bool dragging_ = false;
    QPoint dragPixel_; // the last pixel reported during a drag
};
