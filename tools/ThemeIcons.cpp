// make-theme-icons ICON FOLDER: writes the window icon into a freedesktop hicolor theme folder,
// FOLDER/NxN/apps/iceberg.png for every size of the theme and FOLDER/scalable/apps/iceberg.svg.

#include "tools/SnowflakeVector.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QTextStream>

#include <map>

namespace {

constexpr int SmallSize = 16;
constexpr int LargeSize = 32;
// Desktops ask for 48 and more; the icon's own pictures stop at 32. Twice its size the 32 is enlarged, pixel art as
// it is; at any other size its pixels would show as blocks of uneven widths or as large blocks, and the flake is
// drawn from its lines.
constexpr int ScaledSizes[] = {64};
constexpr int DrawnSizes[] = {48, 128, 256};

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

std::map<int, QImage> readSquarePictures(const QString& path)
{
    std::map<int, QImage> pictures;
    QImageReader reader(path);
    const int count = reader.imageCount();
    for (int index = 0; index < count; ++index) {
        if (!reader.jumpToImage(index)) {
            break;
        }
        const QImage picture = reader.read();
        if (!picture.isNull() && picture.width() == picture.height()) {
            pictures.try_emplace(picture.width(), picture.convertToFormat(QImage::Format_ARGB32));
        }
    }
    return pictures;
}

bool writeThemeIcon(const QImage& picture, const QString& folder)
{
    const QString sizeFolder = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(picture.width());
    if (!QDir().mkpath(sizeFolder)) {
        err() << "make-theme-icons: cannot create " << sizeFolder << Qt::endl;
        return false;
    }
    const QString file = sizeFolder + QStringLiteral("/iceberg.png");
    if (!picture.save(file, "PNG")) {
        err() << "make-theme-icons: cannot write " << file << Qt::endl;
        return false;
    }
    return true;
}

}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        err() << "usage: make-theme-icons ICON FOLDER" << Qt::endl;
        return 2;
    }
    const QString iconPath = arguments.at(1);
    const QString folder = arguments.at(2);

    const std::map<int, QImage> pictures = readSquarePictures(iconPath);
    const auto large = pictures.find(LargeSize);
    if (large == pictures.end()) {
        err() << "make-theme-icons: " << iconPath << " has no " << LargeSize << " x " << LargeSize << " picture"
              << Qt::endl;
        return 1;
    }
    QImage small;
    if (const auto found = pictures.find(SmallSize); found != pictures.end()) {
        small = found->second;
    } else {
        err() << "make-theme-icons: " << iconPath << " has no " << SmallSize << " x " << SmallSize
              << " picture; scaling the " << LargeSize << " one down" << Qt::endl;
        small = large->second.scaled(SmallSize, SmallSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    bool written = writeThemeIcon(small, folder) && writeThemeIcon(large->second, folder);
    for (const int size : ScaledSizes) {
        // Nearest neighbour keeps the icon's few colours and its hard outline; smoothing would blur both.
        const QImage scaled = large->second.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        written = written && writeThemeIcon(scaled, folder);
    }
    for (const int size : DrawnSizes) {
        written = written && writeThemeIcon(DrawSnowflakeIcon(size), folder);
    }
    const QString scalable = folder + QStringLiteral("/scalable/apps");
    QFile svg(scalable + QStringLiteral("/iceberg.svg"));
    if (!written || !QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly)
        || svg.write(SnowflakeIconSvg().toUtf8()) < 0 || !svg.flush()) {
        err() << "make-theme-icons: cannot write " << svg.fileName() << Qt::endl;
        return 1;
    }
    return 0;
}
