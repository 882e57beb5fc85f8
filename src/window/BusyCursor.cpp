/*
 * Qt stacks override cursors, so each ShowBusyCursor needs its own EndBusyCursor.
 */
#include "window/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

void ShowBusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
}

void EndBusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
