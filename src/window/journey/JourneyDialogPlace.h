#pragma once

#include <QRect>
#include <QSize>

// Where the journey dialog opens, all in the screen's logical pixels and frames included: beside the window, on the
// side with room for it, as wide as it would be or as the room allows; else above or below it; and where the screen
// has no room beside the window at all, over the window but never over keepInSight (the map and the fields, which a
// journey is planned with), as far as the screen allows. Never larger than the screen, never smaller than minimum.
QRect JourneyDialogPlace(const QRect& window, const QRect& keepInSight, QSize preferred, QSize minimum,
                         const QRect& screen);
