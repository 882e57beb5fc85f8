#include "window/pictures/PosterEstimate.h"

#include "engine/TaskGroup.h"
#include "fractal/ScenePictures.h"
#include "surface/BasePictures.h"
#include "files/PictureFile.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QLocale>

#include <cmath>

double PosterEstimate::bytes(int scale) const
{
    return bytesPerPixel * double(SceneWidth) * scale * double(SceneHeight) * scale;
}

PosterEstimate MeasurePosterEstimate(const FractalParameters& parameters)
{
    QElapsedTimer timer;
    timer.start();
    const std::optional<QImage> scene = DrawScenePicture(parameters, 1);
    PosterEstimate estimate;
    estimate.sceneSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (scene) {
        // Packed as a poster is, in the same strips.
        const TasksOnAllCores posterTasks(DrawingPriority::Poster);
        QBuffer encoded;
        encoded.open(QIODevice::WriteOnly);
        if (!WritePicture(encoded, *scene, "png", &posterTasks).failed()) {
            estimate.bytesPerPixel = double(encoded.size()) / (double(scene->width()) * scene->height());
        }
    }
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
