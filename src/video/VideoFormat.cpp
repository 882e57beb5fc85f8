/*
 * Maps file suffixes to video formats and back, and tells which formats are lossless; the suffixes
 * are spelled out in each function, so a new one must be added to each by hand.
 */
#include "video/VideoFile.h"

#include <QFileInfo>

std::optional<VideoFormat> VideoFormatFor(const QString& path)
{
    // Only what follows the last dot counts: "trip.old.MP4" gives "mp4", and a name without a dot
    // ends at nullopt.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mp4")) {
        return VideoFormat::Mp4;
    }
    if (suffix == QLatin1String("webm")) {
        return VideoFormat::WebM;
    }
    if (suffix == QLatin1String("gif")) {
        return VideoFormat::Gif;
    }
    if (suffix == QLatin1String("apng") || suffix == QLatin1String("png")) {
        return VideoFormat::AnimatedPng;
    }
    if (suffix == QLatin1String("webp")) {
        return VideoFormat::AnimatedWebP;
    }
    return std::nullopt;
}

QString VideoSuffixes()
{
    return QStringLiteral("apng, gif, mp4, png, webp, webm");
}

QString VideoSuffixOf(VideoFormat format)
{
    switch (format) {
    case VideoFormat::Mp4:
        return QStringLiteral("mp4");
    case VideoFormat::WebM:
        return QStringLiteral("webm");
    case VideoFormat::Gif:
        return QStringLiteral("gif");
    case VideoFormat::AnimatedPng:
        // A "png" file is read as AnimatedPng too, but comes back from here as "apng".
        return QStringLiteral("apng");
    case VideoFormat::AnimatedWebP:
        return QStringLiteral("webp");
    }
    return QStringLiteral("mp4");
}

bool IsLosslessVideoFormat(VideoFormat format)
{
    return format == VideoFormat::AnimatedPng || format == VideoFormat::AnimatedWebP;
}
