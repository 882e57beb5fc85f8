#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// Queues a left click (press and release) at a point of the control instead of sending it: it is handled the
// next time events are processed, which during a scene is the scene's next yield.
inline void PostClickAt(QWidget* control, QPointF position)
{
    QCoreApplication::postEvent(control,
                                new QMouseEvent(QEvent::MouseButtonPress, position, control->mapToGlobal(position),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(control,
                                new QMouseEvent(QEvent::MouseButtonRelease, position, control->mapToGlobal(position),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

inline void PostClick(QWidget* control)
{
    PostClickAt(control, QRectF(control->rect()).center());
}
