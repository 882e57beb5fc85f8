/*
 * Spreads one parameter point into several around it, draws a scene for each and tiles the scenes
 * into one sheet. Order links the steps: the scene at an index comes from the parameters at that
 * index and fills the tile at that index, row by row. The scenes are drawn as parallel tasks, but
 * the call returns only after all of them have ended.
 */
#include "fractal/VariationGrid.h"

#include "engine/TaskGroup.h"
#include "fractal/ScenePictures.h"
#include "fractal/SurprisePoint.h"
#include "surface/BasePictures.h"

#include <algorithm>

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
            // Rows count downward and imaginary parts upward, hence the minus: index 0 has column
            // -1 and row -1, so atan2(1, -1) gives 135°, up and to the left.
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
                                        const UniformRandomSequence& start, int priority, int scale,
                                        const std::atomic<bool>* stop)
{
    std::vector<QImage> scenes(parameters.size());
    // Each scene spreads its own columns over the workers as well: a task that waits for jobs.
    TaskGroupSettings settings;
    settings.waitsForJobs = true;
    // Each task writes only the element of its own index, so the vector needs no lock, but it must
    // not be resized while the group runs.
    TaskGroup group(
        int(parameters.size()), priority,
        [&](int index) {
            std::optional<QImage> scene
                = DrawScenePicture(parameters[std::size_t(index)], scale, start, stop, {}, priority);
            if (scene) {
                scenes[std::size_t(index)] = std::move(*scene);
            }
        },
        settings);
    group.waitForAll();
    // A stopped scene leaves a null image in its place, so a set stop discards the whole result,
    // even scenes that were finished.
    if (stop != nullptr && stop->load()) {
        return {};
    }
    return scenes;
}

std::vector<ParameterPoint> VariationRing(const ParameterPoint& centre, double radius, int count)
{
    if (count == VariationCount) {
        // Directions takes nothing from the generator, so its default seed has no effect on the
        // points.
        std::mt19937_64 unused;
        const auto grid = VariationPoints(centre, radius, VariationSpread::Directions, unused);
        return {grid.begin(), grid.end()};
    }
    std::vector<ParameterPoint> points{centre};
    for (int index = 1; index < count; ++index) {
        // Five points put the four outer ones at 0°, 90°, 180° and 270°. With a count of 1 the
        // loop does not run, so count - 1 is never a zero divisor.
        const double angle = 2.0 * std::numbers::pi * (index - 1) / (count - 1);
        points.push_back({centre.Cx + radius * std::cos(angle), centre.Cy + radius * std::sin(angle)});
    }
    return points;
}

int VariationSheetColumns(int count)
{
    return int(std::ceil(std::sqrt(double(count))));
}

QSize VariationSheetSize(int count, int scale)
{
    const int columns = VariationSheetColumns(count);
    const int rows = (count + columns - 1) / columns;
    return QSize(columns * SceneWidth, rows * SceneHeight) * scale;
}

QImage VariationSheet(const std::vector<QImage>& scenes, int scale)
{
    const int count = int(scenes.size());
    QImage sheet(VariationSheetSize(count, scale), QImage::Format_RGB32);
    // Tiles without a scene stay black: ten scenes make 4 columns and 3 rows, which leaves the
    // last two empty.
    sheet.fill(Qt::black);
    const int columns = VariationSheetColumns(count);
    const QSize tile = QSize(SceneWidth, SceneHeight) * scale;
    for (int index = 0; index < count; ++index) {
        // The rows are copied as raw QRgb values, which needs 32-bit pixels in both images; each
        // scene must be at least as large as a tile.
        const QImage scene = scenes[std::size_t(index)].convertToFormat(QImage::Format_RGB32);
        const int left = (index % columns) * tile.width();
        const int top = (index / columns) * tile.height();
        for (int y = 0; y < tile.height(); ++y) {
            std::copy_n(reinterpret_cast<const QRgb*>(scene.constScanLine(y)), tile.width(),
                        reinterpret_cast<QRgb*>(sheet.scanLine(top + y)) + left);
        }
    }
    return sheet;
}
