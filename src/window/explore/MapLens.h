#pragma once

#include "fractal/MapView.h"

#include <QObject>
#include <QPointF>

#include <QString>

class SurfaceView;

// A map pixel of the view spans less than the fields' last decimal: the fields show c rounded, the drawing keeps
// the c of the pixel.
bool MapPixelFinerThanFields(const MapView& view);
// The map's tooltip at a view: its gestures, the zoom, and where the fields round c more than the pixels do.
QString MapTooltip(const MapView& view);

// "Lente": the map's zoom. The wheel over the map, or + and - while it has the focus, zooms around the pointer (the
// keys around the middle); dragging with the right or the middle button pans a zoomed map; a right double-click or
// 0 shows the whole map again. On the whole map every press and drag reaches the map as before, whatever the
// button, so that the map at zoom 1 is what it always was.
class MapLens : public QObject {
    Q_OBJECT
public:
    explicit MapLens(SurfaceView& map);

    const MapView& view() const { return view_; }
    // The view as it is asked for, from any of the gestures above.
    void setView(const MapView& view);

    // Each notch of the wheel, and each key, zooms by this factor.
    static constexpr double StepFactor = 1.5;

signals:
    void viewChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool map_Wheel(QPointF at, int eighthsOfDegrees);
    bool map_Key(int key);
    bool map_PanPress(QPointF at);
    bool map_PanMove(QPointF at);

    SurfaceView& map_;
    MapView view_;
    bool panning_ = false;
    QPointF panFrom_;
};
