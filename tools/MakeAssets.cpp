// make-assets FOLDER: writes the program's four pictures into FOLDER (the project's assets/), the same bytes
// on every run, and reads each one back through Qt to prove that the program can load it.

#include "tools/MoonAsset.h"
#include "tools/MapAsset.h"
#include "tools/ReadBack.h"
#include "tools/SkyBand.h"
#include "tools/SnowflakeIcon.h"

#include "surface/BasePictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTextStream>

#include <exception>

namespace {
constexpr int SkyBandWidth = 640;
constexpr int IconSizes[] = {32, 16};
// Pixels away from the sharp edges come back from the JPEG within four steps; a little room above that.
constexpr int JpegTolerance = 6;

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        err() << "make-assets: cannot write " << path << ": " << file.errorString() << Qt::endl;
        return false;
    }
    return true;
}

bool report(const QString& path, const QStringList& problems)
{
    for (const QString& problem : problems) {
        err() << "make-assets: " << problem << Qt::endl;
    }
    if (problems.isEmpty()) {
        QTextStream(stdout) << "wrote " << path << Qt::endl;
    }
    return problems.isEmpty();
}

bool makeAssets(const QDir& folder)
{
    const QImage map = RenderMandelbrotMap(MapSize);
    const IndexedPicture moon = RenderFullMoon(MoonSize.width(), MoonSize.height());
    const IndexedPicture sky = RenderSkyBand(SkyBandWidth, SkyBandRows);
    std::vector<IndexedPicture> icon;
    for (int size : IconSizes) {
        icon.push_back(RenderSnowflakeIcon(size));
    }

    const QString mapPath = folder.filePath(QStringLiteral("map.jpg"));
    const QString moonPath = folder.filePath(QStringLiteral("moon.bmp"));
    const QString skyPath = folder.filePath(QStringLiteral("sky.bmp"));
    const QString iconPath = folder.filePath(QStringLiteral("iceberg.ico"));
    if (!writeFile(mapPath, MandelbrotMapJpeg(map)) || !writeFile(moonPath, BmpFileBytes(moon, 4))
        || !writeFile(skyPath, BmpFileBytes(sky, 1)) || !writeFile(iconPath, IcoFileBytes(icon))) {
        return false;
    }
    // Every file is checked, even after one fails, so that one run shows every problem.
    bool right = report(mapPath, CheckJpegFile(mapPath, map, JpegTolerance));
    right = report(moonPath, CheckBmpFile(moonPath, moon, 4)) && right;
    right = report(skyPath, CheckBmpFile(skyPath, sky, 1)) && right;
    right = report(iconPath, CheckIcoFile(iconPath, icon)) && right;
    return right;
}
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        err() << "usage: make-assets FOLDER   (normally: build/make-assets assets/)" << Qt::endl;
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!folder.exists()) {
        err() << "make-assets: no folder " << arguments.at(1) << Qt::endl;
        return 2;
    }
    try {
        return makeAssets(folder) ? 0 : 1;
    } catch (const std::exception& error) {
        err() << "make-assets: " << error.what() << Qt::endl;
        return 1;
    }
}
