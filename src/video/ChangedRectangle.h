#pragma once

#include <QImage>
#include <QRect>

// The smallest rectangle outside which current has the pixels of previous, both of one size and format; empty when
// nothing changed. What an animation's frame stores of a journey, where the sky and the sea stand still.
QRect ChangedRectangle(const QImage& previous, const QImage& current);
