#include "window/pictures/PosterEstimate.h"

#include "engine/TaskGroup.h"
#include "fractal/IcebergColumn.h"
#include "fractal/SceneFormulas.h"
#include "fractal/ScenePictures.h"
#include "surface/BasePictures.h"
#include "files/PictureFile.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// What c beyond 2 draws: the stars, the sea and the moon, no ice.
constexpr FractalParameters OpenSea{3.0, 0.0, HighQualityStep};

double secondsOf(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}
}

double PosterEstimate::steps(int scale) const
{
    const double rise = ColumnRise / scale;
    double steps = 0.0;
    for (const double top : tops) {
        steps += std::floor(top / rise) + 1.0;
    }
    return steps * scale * scale;
}

double PosterEstimate::seconds(int scale) const
{
    const double pixels = double(SceneWidth) * scale * double(SceneHeight) * scale;
    return stepSeconds * steps(scale) / workers + pixelSeconds * pixels;
}

double PosterEstimate::bytes(int scale) const
{
    return bytesPerPixel * double(SceneWidth) * scale * double(SceneHeight) * scale;
}

PosterEstimate MeasurePosterEstimate(const FractalParameters& parameters)
{
    PosterEstimate estimate;
    estimate.workers = TasksOnAllCores(DrawingPriority::Poster).threads();

    // The columns at scale 1, scanned, then their points placed on this thread as a worker places a poster's, each
    // from where its sequence starts, and not written: the work of the steps alone. A drawing at scale 1 on the
    // workers would be its fixed costs, and the workers waking.
    std::vector<double> columnX;
    std::vector<IcebergColumnScan> scans;
    std::vector<UniformRandomSequence> starts;
    UniformRandomSequence random;
    std::int64_t steps = 0;
    for (double X = 0.0; X <= IcebergGridWidth; X += parameters.GridStep) {
        columnX.push_back(X);
        IcebergColumnScan& scan = scans.emplace_back();
        ScanIcebergColumn({X, parameters, 1}, scan);
        starts.push_back(random);
        random.skip(std::uint64_t(scan.steps) * RandomValuesPerStep);
        steps += scan.steps;
        for (const IcebergGridPoint& point : scan.points) {
            estimate.tops.push_back(ColumnTop(point.h));
        }
    }
    const PixelGrid grid(SceneWidth, SceneHeight);
    QElapsedTimer timer;
    timer.start();
    PlacedPixels placed;
    for (std::size_t column = 0; column < scans.size(); ++column) {
        placed.pixels.clear();
        PlaceIcebergPoints({columnX[column], parameters, 1}, scans[column], 0, int(scans[column].points.size()),
                           starts[column], grid, placed);
    }
    const double alone = secondsOf(timer);
    estimate.stepSeconds = alone / double(std::max<std::int64_t>(steps, 1));
    // The same work a few times over on the workers: how many of them the machine gives a poster now, busy or not,
    // and how well they share it. Once over would be over before they have all woken.
    constexpr int Rounds = 4;
    const int columns = int(scans.size());
    timer.restart();
    RunTasks(Rounds * columns, DrawingPriority::Poster, [&](int task) {
        const std::size_t column = std::size_t(task % columns);
        PlacedPixels own;
        PlaceIcebergPoints({columnX[column], parameters, 1}, scans[column], 0, int(scans[column].points.size()),
                           starts[column], grid, own);
    });
    const double shared = secondsOf(timer);
    estimate.workers = std::clamp(Rounds * alone / std::max(shared, 1e-9), 1.0, double(estimate.workers));

    timer.restart();
    DrawScenePicture(OpenSea, 1);
    double restSeconds = secondsOf(timer);
    const std::optional<QImage> scene = DrawScenePicture(parameters, 1);
    if (scene) {
        // Packed as a poster is, in the same strips.
        const TasksOnAllCores posterTasks(DrawingPriority::Poster);
        QBuffer encoded;
        encoded.open(QIODevice::WriteOnly);
        timer.restart();
        if (!WritePicture(encoded, *scene, "png", &posterTasks).failed()) {
            restSeconds += secondsOf(timer);
            estimate.bytesPerPixel = double(encoded.size()) / (double(scene->width()) * scene->height());
        }
    }
    estimate.pixelSeconds = restSeconds / (double(SceneWidth) * SceneHeight);
    return estimate;
}

QString EstimatedTime(double seconds)
{
    if (seconds < 1.0) {
        return QStringLiteral("meno di 1 s");
    }
    if (seconds < 90.0) {
        return QStringLiteral("circa %1 s").arg(std::lround(seconds));
    }
    const long minutes = std::lround(seconds / 60.0);
    if (minutes < 90) {
        return QStringLiteral("circa %1 min").arg(minutes);
    }
    return QStringLiteral("circa %1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

QString EstimatedSize(double bytes)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const double megabytes = bytes / 1e6;
    if (megabytes < 1.0) {
        return QStringLiteral("circa %1 kB").arg(std::max(1L, std::lround(bytes / 1e3)));
    }
    if (megabytes < 1000.0) {
        return QStringLiteral("circa %1 MB").arg(italian.toString(megabytes, 'f', megabytes < 10.0 ? 1 : 0));
    }
    return QStringLiteral("circa %1 GB").arg(italian.toString(megabytes / 1e3, 'f', 1));
}
