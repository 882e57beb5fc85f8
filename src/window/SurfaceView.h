#pragma once

#include "surface/DrawingSurface.h"

#include <QWidget>

// The sunken border around each drawable area, in pixels.
constexpr int SurfaceBorder = 2;

// Shows one drawing surface pixel for pixel inside a sunken border, and reports presses on its drawable area.
// The surface keeps the image, so the view can repaint any part of itself at any time.
class SurfaceView : public QWidget {
    Q_OBJECT
public:
    SurfaceView(DrawingSurface surface, QWidget* parent = nullptr);

    DrawingSurface& surface() { return surface_; }
    const DrawingSurface& surface() const { return surface_; }

    // The drawable area in the view's own coordinates.
    QRect drawableArea() const;

    // Schedules a repaint of whatever was drawn or reset since the last call.
    void showChanges();

signals:
    // Any button, at (x, y) in pixels of the drawable area; presses on the border are not reported.
    void pressed(float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    DrawingSurface surface_;
};
