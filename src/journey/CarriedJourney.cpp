#include "journey/CarriedJourney.h"

#include "journey/JourneyFile.h"
#include "video/FfmpegVideoFile.h"
#include "files/InputFile.h"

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

CarriedContent ReadCarriedContent(const QString& path)
{
    InputFile file(path);
    if (const FileFailure failure = file.open(); failure.failed()) {
        return {std::nullopt, {QString(), FailureText(failure), failure}};
    }
    CarriedContent content{std::nullopt, ReadPictureDescription(file.device())};
    if (!content.picture.text.isEmpty()) {
        content.journey = journeyOf(content.picture.text.toUtf8());
        return content;
    }
    // A GIF reads as a picture too, and keeps its comment where Qt does not look. The demuxer opens the file
    // already opened here, whatever the name leads to now.
    content.journey = journeyOf(ReadFfmpegVideoComment(file.openedName()));
    return content;
}

std::optional<Journey> ReadCarriedJourney(const QString& path)
{
    return ReadCarriedContent(path).journey;
}
