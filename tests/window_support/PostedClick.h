#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// Queues a left click at the control's centre instead of sending it: it is handled the next time events are
// processed, which during a scene is the scene's next yield.
inline void PostClick(QWidget* control)
{
    const QPointF centre = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(centre);
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}
