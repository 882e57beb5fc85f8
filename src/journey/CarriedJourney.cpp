#include "journey/CarriedJourney.h"

#include "journey/JourneyFile.h"
#include "video/FfmpegVideoFile.h"
#include "files/PictureMetadata.h"

namespace {
std::optional<Journey> journeyOf(const QByteArray& text)
{
    ParsedJourney parsed = ParseJourney(text);
    if (!parsed.error.isEmpty()) {
        return std::nullopt;
    }
    return std::move(parsed.journey);
}

}

std::optional<Journey> ReadCarriedJourney(const QString& path)
{
    const PictureDescription picture = ReadPictureDescription(path);
    if (!picture.text.isEmpty()) {
        return journeyOf(picture.text.toUtf8());
    }
    // A GIF reads as a picture too, and keeps its comment where Qt does not look.
    return journeyOf(ReadFfmpegVideoComment(path));
}
