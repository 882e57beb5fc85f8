#pragma once

#include "engine/ColumnDrawing.h"
#include "fractal/FractalParameters.h"
#include "surface/UniformRandom.h"

#include <QImage>
#include <QSize>

#include <array>
#include <atomic>
#include <random>
#include <vector>

// The gallery's 3 × 3 grid of variations of a c, row by row from the top left: the centre is c itself.
constexpr int VariationColumns = 3;
constexpr int VariationCount = VariationColumns * VariationColumns;
constexpr int VariationCentre = VariationCount / 2;

// How the eight around the centre are found.
enum class VariationSpread {
    Directions, // c moved by the radius towards each tile's side of the grid: up, right, down-left, …
    Boundary, // at random within the radius, where the iceberg keeps a shape of its own (SurprisePoint's rule)
};

// The eight directions put each tile where its c lies from the centre, imaginary parts upward, as on the map.
std::array<ParameterPoint, VariationCount> VariationPoints(const ParameterPoint& centre, double radius,
                                                           VariationSpread spread, std::mt19937_64& random);

// The renderer's variations, count c: nine are the gallery's grid, the centre in the middle; any other count is the
// centre and then the rest evenly round it at the radius, from the right anticlockwise.
constexpr int MaxVariations = 100;
std::vector<ParameterPoint> VariationRing(const ParameterPoint& centre, double radius, int count);
// The contact sheet of count scenes at a scale: as near a square as the count allows, row by row.
QSize VariationSheetSize(int count, int scale);
int VariationSheetColumns(int count);
QImage VariationSheet(const std::vector<QImage>& scenes, int scale);

// The scenes of the points at K, all at once on every core at a priority, each from the same start of the
// sequence, so that each is the scene that the window draws for its c from there; none once stop is set.
std::vector<QImage> DrawVariationScenes(const std::vector<FractalParameters>& parameters,
                                        const UniformRandomSequence& start, int priority, int scale = 1,
                                        const std::atomic<bool>* stop = nullptr);
