#pragma once

#include "fractal/FractalParameters.h"

#include <random>

// "Sorprendimi": a c near the boundary of the Mandelbrot set, just outside it, where the filled Julia set is neither
// empty nor a round disc but a shape of ice with bays and spires. Chosen with a generator of its own, so that the
// drawing's sequence of stars and sea is left where it stands.
ParameterPoint SurprisePoint(std::mt19937_64& random);

// The same within radius of a centre; where none is found there, a point of the disc as it comes.
ParameterPoint SurprisePointNear(const ParameterPoint& centre, double radius, std::mt19937_64& random);

// The share of the Julia set's grid, over the part of the plane the scene's grid shows, that the escape test keeps:
// 0 for an empty iceberg.
double IceShare(const ParameterPoint& c);
