#include "journey/CarriedJourney.h"

#include "journey/JourneyFile.h"
#include "video/FfmpegVideoFile.h"
#include "files/InputFile.h"
#include "video/VideoFile.h"

#include <QCoreApplication>

#include <cerrno>

namespace {
// A journey's JSON is an object; no video or picture format starts with a brace.
bool startsAsJson(const QByteArray& start)
{
    const QByteArray trimmed = start.trimmed();
    return trimmed.startsWith('{') || trimmed.startsWith('[');
}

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
    if (startsAsJson(file.device().read(64))) {
        return {std::nullopt, {}, true};
    }
    // The picture's readers start at its first byte.
    if (!file.device().seek(0)) {
        const FileFailure failure = FileFailure::system(EIO);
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

OpenedJourney ReadJourneyOrVideo(const QString& path, JourneyUse use)
{
    InputFile file(path);
    if (const FileFailure failure = file.open(); failure.failed()) {
        return {{Journey(), QCoreApplication::translate("Journey", "cannot read: %1").arg(FailureText(failure))}};
    }
    // The readers open the file already opened here, whatever the name leads to now.
    const QByteArray start = file.device().read(64);
    if (start.trimmed().isEmpty() || startsAsJson(start)) {
        return {ReadJourneyFile(file.openedName(), use), true};
    }
    const CarriedContent carried = ReadCarriedContent(file.openedName());
    if (!carried.journey) {
        const bool known = carried.picture.problem.isEmpty() || VideoFormatFor(path).has_value();
        return known
            ? OpenedJourney{{Journey(),
                             QCoreApplication::translate("Journey", "carries no journey: not a journey's video")}}
            : OpenedJourney{ReadJourneyFile(file.openedName(), use), true};
    }
    const QString problem = JourneyProblem(*carried.journey, use);
    return {{problem.isEmpty() ? *carried.journey : Journey(), problem}};
}
