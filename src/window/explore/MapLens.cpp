/*
 * Turns wheel, keyboard and mouse events of the map into changes of one MapView. An event filter
 * on the map sees them first: a handler that returns true keeps the event from the map, false lets
 * it through. Every gesture ends in setView, which stores the view and signals only a real change.
 * A pan lives in panning_ and panFrom_ from press to release, and cannot start while the whole map
 * is shown.
 */
#include "window/explore/MapLens.h"

#include "surface/BasePictures.h"
#include "window/SurfaceView.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {
// A wheel notch is 120 eighths of a degree; touchpads send fractions of one.
constexpr double NotchEighths = 120.0;

// Mouse positions count from the widget's corner, while the view's arithmetic counts from the
// map's first pixel inside the border.
QPointF onMap(QPointF position)
{
    return position - QPointF(SurfaceBorder, SurfaceBorder);
}

bool isPanButton(Qt::MouseButton button)
{
    return button == Qt::RightButton || button == Qt::MiddleButton;
}

// The fields' last decimal.
constexpr double FieldResolution = 1e-5;
}

bool MapPixelFinerThanFields(const MapView& view)
{
    return view.span / MapSize < FieldResolution;
}

QString MapTooltip(const MapView& view)
{
    QString tip = QStringLiteral("Mappa dell'insieme di Mandelbrot: premi o trascina per scegliere c; le frecce spostano "
                                 "il segno di un punto; la rotella o + e - ingrandiscono (Lente)");
    if (view.isWhole()) {
        return tip;
    }
    tip += QStringLiteral("\nLente: ingrandita %1 volte; trascina col tasto destro per spostarla, doppio clic "
                          "destro o 0 per la mappa intera")
               .arg(QLocale().toString(view.zoom(), 'g', 3));
    if (MapPixelFinerThanFields(view)) {
        tip += QStringLiteral("\nQui un pixel della mappa è più fine dei cinque decimali di Cx e Cy: i campi mostrano c "
                              "arrotondato, la scena usa c esatto del punto premuto");
    }
    return tip;
}

MapLens::MapLens(SurfaceView& map)
    : QObject(&map)
    , map_(map)
{
    map_.installEventFilter(this);
}

void MapLens::setView(const MapView& view)
{
    // Compared before view_ is overwritten, so asking again for the same view redraws nothing
    // through viewChanged.
    const bool same = view.left == view_.left && view.top == view_.top && view.span == view_.span;
    view_ = view;
    if (!same) {
        emit viewChanged();
    }
}

bool MapLens::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &map_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        return map_Wheel(onMap(wheel->position()), wheel->angleDelta().y());
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is let through because many keyboards need it for +, and the keypad flag for the
        // keypad's own keys. With Ctrl or Alt held, the key goes on to the map.
        return (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier
            && map_Key(key->key());
    }
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        return isPanButton(press->button()) && map_PanPress(onMap(press->position()));
    }
    case QEvent::MouseButtonDblClick: {
        const auto* press = static_cast<QMouseEvent*>(event);
        // A right double-click on the whole map falls through to map_PanPress, which refuses it,
        // so the map receives it.
        if (press->button() == Qt::RightButton && !view_.isWhole()) {
            panning_ = false;
            setView(MapView{});
            return true;
        }
        // Qt sends the second of two quick presses as a double-click instead of a press; without
        // this, a pan begun that way would not start.
        return isPanButton(press->button()) && map_PanPress(onMap(press->position()));
    }
    case QEvent::MouseMove:
        return panning_ && map_PanMove(onMap(static_cast<QMouseEvent*>(event)->position()));
    case QEvent::MouseButtonRelease:
        // On a release, buttons() holds those still down. With right and middle both pressed, the
        // pan goes on until the second is let go; the release of the first passes to the map.
        if (panning_ && (static_cast<QMouseEvent*>(event)->buttons() & (Qt::RightButton | Qt::MiddleButton)) == 0) {
            panning_ = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool MapLens::map_Wheel(QPointF at, int eighthsOfDegrees)
{
    if (eighthsOfDegrees == 0) {
        return false;
    }
    // The exponent makes part notches add up to whole ones: 120 gives 1.5, 60 gives about 1.22,
    // and -120 gives about 0.67, which undoes the first.
    setView(view_.zoomedAround(at.x(), at.y(), MapSize, std::pow(StepFactor, eighthsOfDegrees / NotchEighths)));
    return true;
}

bool MapLens::map_Key(int key)
{
    const double middle = MapSize / 2.0;
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setView(view_.zoomedAround(middle, middle, MapSize, StepFactor));
        return true;
    case Qt::Key_Minus:
        setView(view_.zoomedAround(middle, middle, MapSize, 1.0 / StepFactor));
        return true;
    case Qt::Key_0:
        setView(MapView{});
        return true;
    default:
        return false;
    }
}

bool MapLens::map_PanPress(QPointF at)
{
    if (view_.isWhole()) {
        return false;
    }
    panning_ = true;
    panFrom_ = at;
    return true;
}

bool MapLens::map_PanMove(QPointF at)
{
    const QPointF moved = at - panFrom_;
    // The start moves along with the pointer, so each event pans by the step since the last one,
    // not by the whole drag.
    panFrom_ = at;
    setView(view_.panned(moved.x(), moved.y(), MapSize));
    return true;
}
