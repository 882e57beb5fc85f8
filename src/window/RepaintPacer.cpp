/*
 * Passes the views' accumulated changes on at a limited rate and runs waiting events, with one
 * timer for all the views.
 */
#include "window/RepaintPacer.h"

#include "window/SurfaceView.h"

#include <QCoreApplication>

#include <utility>

RepaintPacer::RepaintPacer(std::vector<SurfaceView*> views)
    : views_(std::move(views))
{
    sinceFlush_.start();
}

void RepaintPacer::yieldToEvents()
{
    // Flushing first lets the repaints it schedules be handled by the processEvents below.
    if (sinceFlush_.hasExpired(FrameInterval.count())) {
        flush();
    }
    QCoreApplication::processEvents();
}

void RepaintPacer::flush()
{
    for (SurfaceView* view : views_) {
        view->showChanges();
    }
    sinceFlush_.restart();
}
