#include "window/BesideWindowPlace.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
int clampedStart(int wanted, int length, int first, int last)
{
    return std::max(first, std::min(wanted, last - length + 1));
}
}

QRect PlaceBesideWindow(const QRect& window, const QRect& keepInSight, QSize preferred, QSize minimum,
                        const QRect& screen)
{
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
    const int room = std::max(rightOfSight, leftOfSight);
    const int width = std::clamp(room, minimum.width(), largest.width());
    const int x = rightOfSight >= leftOfSight ? screen.right() - width + 1 : screen.left();
    int y = clampedStart(window.top(), largest.height(), screen.top(), screen.bottom());
    if (width > room) {
        // It covers some of what stays in sight whatever its height: the least at the end of the screen with more room.
        const int belowSight = screen.bottom() - keepInSight.bottom();
        const int aboveSight = keepInSight.top() - screen.top();
        y = belowSight > aboveSight ? screen.bottom() - largest.height() + 1 : screen.top();
    }
    return QRect(x, y, width, largest.height());
}

void MoveBesideWindow(QWidget& dialog, const QWidget& window, const QRect& keepInSight)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    // Its size as it will be shown, its style's and fonts' included.
    dialog.ensurePolished();
    if (dialog.layout() != nullptr) {
        dialog.layout()->activate();
    }
    // The window manager's frame, which the dialog has not been given yet, taken to be the window's.
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const QSize frame(outer.width() - inner.width(), outer.height() - inner.height());
    const QRect place = PlaceBesideWindow(outer, keepInSight, dialog.sizeHint() + frame,
                                          dialog.minimumSizeHint() + frame, screen->availableGeometry());
    dialog.resize(place.size() - frame);
    dialog.move(place.topLeft());
}
