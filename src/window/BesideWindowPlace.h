#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Where a dialog of the window opens, all in the screen's logical pixels and frames included: beside the window, on
// the side with room for it, as wide as it would be or as the room allows; else above or below it; and where the
// screen has no room beside the window at all, over the window but never over keepInSight, as far as the screen
// allows, and where even that cannot be, in the corner of the screen that covers the least of keepInSight. Never
// larger than the screen, never smaller than minimum.
QRect PlaceBesideWindow(const QRect& window, const QRect& keepInSight, QSize preferred, QSize minimum,
                        const QRect& screen);

// Gives the dialog, about to be shown, the place and the size of PlaceBesideWindow on the window's screen, the room
// that the screen's panels take left out; keepInSight in global coordinates.
void MoveBesideWindow(QWidget& dialog, const QWidget& window, const QRect& keepInSight);
