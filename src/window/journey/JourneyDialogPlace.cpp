/*
 * Works out a dialog's rectangle by trying places in a fixed order and returning the first that
 * fits: full width on the right, full width on the left, the roomier side cut to its room, below
 * or above the window, and last over the window. Rooms are counted in whole pixels between
 * inclusive edges, and two lambdas turn a room into a rectangle.
 */
#include "window/journey/JourneyDialogPlace.h"

#include <algorithm>

namespace {
// Slides a span back so that it ends by last: 600 long and wanted at 700 in 0 to 1079, it starts
// at 480. A span longer than the range starts at first.
int clampedStart(int wanted, int length, int first, int last)
{
    return std::max(first, std::min(wanted, last - length + 1));
}
}

QRect JourneyDialogPlace(const QRect& window, const QRect& keepInSight, QSize preferred, QSize minimum,
                         const QRect& screen)
{
    // The minimum is applied last, so largest is never below it and each clamp further down gets
    // ordered bounds.
    const QSize largest = preferred.boundedTo(screen.size()).expandedTo(minimum);
    const int right = screen.right() - window.right();
    const int left = window.left() - screen.left();
    const int below = screen.bottom() - window.bottom();
    const int above = window.top() - screen.top();
    const auto beside = [&](int room, bool onTheRight) {
        const int width = std::clamp(room, minimum.width(), largest.width());
        const int x = onTheRight ? window.right() + 1 : window.left() - width;
        return QRect(x, clampedStart(window.top(), largest.height(), screen.top(), screen.bottom()), width,
                     largest.height());
    };
    const auto overOrUnder = [&](int room, bool underneath) {
        const int height = std::clamp(room, minimum.height(), largest.height());
        const int y = underneath ? window.bottom() + 1 : window.top() - height;
        return QRect(clampedStart(window.left(), largest.width(), screen.left(), screen.right()), y,
                     largest.width(), height);
    };
    if (right >= largest.width()) {
        return beside(right, true);
    }
    if (left >= largest.width()) {
        return beside(left, false);
    }
    if (std::max(right, left) >= minimum.width()) {
        return beside(std::max(right, left), right >= left);
    }
    if (std::max(below, above) >= minimum.height()) {
        return overOrUnder(std::max(below, above), below >= above);
    }
    // Over the window, on the side of what stays in sight that has more of the screen.
    const int rightOfSight = screen.right() - keepInSight.right();
    const int leftOfSight = keepInSight.left() - screen.left();
    const int y = clampedStart(window.top(), largest.height(), screen.top(), screen.bottom());
    // With the screen ending at 1919 and keepInSight at 1399, 520 pixels remain: a dialog that
    // prefers 600 takes 520, if its minimum allows, and starts at 1400.
    if (rightOfSight >= leftOfSight) {
        const int width = std::clamp(rightOfSight, minimum.width(), largest.width());
        return QRect(screen.right() - width + 1, y, width, largest.height());
    }
    const int width = std::clamp(leftOfSight, minimum.width(), largest.width());
    return QRect(screen.left(), y, width, largest.height());
}
