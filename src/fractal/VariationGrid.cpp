#include "fractal/VariationGrid.h"

#include "engine/TaskGroup.h"
#include "fractal/ScenePictures.h"
#include "fractal/SurprisePoint.h"

#include <cmath>
#include <numbers>

std::array<ParameterPoint, VariationCount> VariationPoints(const ParameterPoint& centre, double radius,
                                                           VariationSpread spread, std::mt19937_64& random)
{
    std::array<ParameterPoint, VariationCount> points;
    for (int index = 0; index < VariationCount; ++index) {
        const int column = index % VariationColumns - 1;
        const int row = index / VariationColumns - 1;
        if (index == VariationCentre) {
            points[std::size_t(index)] = centre;
        } else if (spread == VariationSpread::Directions) {
            const double angle = std::atan2(-double(row), double(column));
            points[std::size_t(index)]
                = {centre.Cx + radius * std::cos(angle), centre.Cy + radius * std::sin(angle)};
        } else {
            points[std::size_t(index)] = SurprisePointNear(centre, radius, random);
        }
    }
    return points;
}

std::vector<QImage> DrawVariationScenes(const std::vector<FractalParameters>& parameters,
                                        const UniformRandomSequence& start, int priority)
{
    std::vector<QImage> scenes(parameters.size());
    // Each scene spreads its own columns over the workers as well: a task that waits for jobs.
    TaskGroupSettings settings;
    settings.waitsForJobs = true;
    TaskGroup group(
        int(parameters.size()), priority,
        [&](int index) {
            scenes[std::size_t(index)] = *DrawScenePicture(parameters[std::size_t(index)], 1, start, nullptr, {},
                                                           priority);
        },
        settings);
    group.waitForAll();
    return scenes;
}
