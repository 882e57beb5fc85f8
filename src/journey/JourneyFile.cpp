/*
 * Turns a journey into indented JSON and back, for text in memory and for files. Reading runs
 * through a fixed chain in ParseJourney: syntax first, then repeated keys, unknown keys and the
 * type of each value, and last JourneyProblem for the journey as a whole. The first check that
 * fails ends the reading with one translated line, so a journey goes out to the caller as good
 * once it has passed the whole chain. Writing builds the text first and then takes it through
 * open, write and commit of a ReplacingFile.
 */
#include "journey/JourneyFile.h"

#include "files/InputFile.h"
#include "fractal/ParameterText.h"
#include "files/ReplacingFile.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <set>
#include <vector>

namespace {
// Reading and writing share these spellings: a changed one changes the format on both sides, and
// files with the old spelling are no longer accepted.
const QString KeyframesKey = QStringLiteral("keyframes");
const QString SecondsKey = QStringLiteral("seconds");
const QString FpsKey = QStringLiteral("fps");
const QString QualityKey = QStringLiteral("quality");
const QString ScaleKey = QStringLiteral("scale");
const QString LoopKey = QStringLiteral("loop");
const QString HoldKey = QStringLiteral("hold");

// The journey beside an error is a default one, never the half-read one, so callers must look at
// error before they use it.
ParsedJourney failed(const QString& error)
{
    return {Journey(), error};
}

// A whole number held exactly by the JSON double, or nothing.
std::optional<int> wholeNumber(const QJsonValue& value)
{
    // A number in quotes, such as "30", is refused here rather than converted.
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // The bound keeps the cast below within an int, whose largest value is 2147483647. 30, 30.0
    // and 3e1 all pass as 30, while 29.97 is refused because truncating changes it.
    if (!std::isfinite(number) || number != std::trunc(number) || std::abs(number) > 1e9) {
        return std::nullopt;
    }
    return int(number);
}

// The first key that an object of the document, which is well formed, holds twice: QJsonDocument keeps only the
// last of them, silently.
std::optional<QString> repeatedKey(const QByteArray& json)
{
    // One level per bracket still open; keyNext is true while the next string in an object is a
    // key. In {"fps": 30, "fps": 24} the brace sets it, the first "fps" is stored and clears it,
    // the comma sets it again, and the second "fps" is found in keys and returned. The scan has no
    // bounds checks of its own: popping a level and looking for a closing quote rely on the JSON
    // reader having accepted the text.
    struct Level {
        bool object;
        bool keyNext;
        std::set<QString> keys;
    };
    std::vector<Level> levels;
    for (qsizetype at = 0; at < json.size(); ++at) {
        const char c = json[at];
        if (c == '{' || c == '[') {
            levels.push_back({c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            levels.pop_back();
        } else if (c == ',' && !levels.empty() && levels.back().object) {
            // A comma in an array leaves keyNext false, so strings in a list are not taken for
            // keys.
            levels.back().keyNext = true;
        } else if (c == '"') {
            const qsizetype start = at;
            bool escaped = false;
            // Runs to the closing quote, stepping over the character after a backslash so that \"
            // does not end the string. Brackets and commas inside a string are passed here and
            // never reach the tests above.
            for (++at; json[at] != '"'; ++at) {
                if (json[at] == '\\') {
                    escaped = true;
                    ++at;
                }
            }
            if (levels.empty() || !levels.back().keyNext) {
                // A string value, such as "high": it is already skipped, with at on its closing
                // quote.
                continue;
            }
            levels.back().keyNext = false;
            const QByteArray quoted = json.mid(start, at + 1 - start);
            // Escapes are rare in a key: the JSON reader itself spells them out.
            const QString key = escaped
                ? QJsonDocument::fromJson("[" + quoted + "]").array().first().toString()
                : QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
            // Keys are held per level, so each keyframe may have its own "cx" while a second one
            // in the same keyframe is caught.
            if (!levels.back().keys.insert(key).second) {
                return key;
            }
        }
    }
    return std::nullopt;
}
}

ParsedJourney ParseJourney(const QByteArray& json, JourneyUse use)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return failed(
            QCoreApplication::translate("Journey", "not a JSON document: %1 at byte %2").arg(parseError.errorString()).arg(parseError.offset));
    }
    // Must come after the syntax check, which repeatedKey depends on, and works on the raw bytes
    // because the document has already dropped the repeats.
    if (const std::optional<QString> key = repeatedKey(json)) {
        return failed(QCoreApplication::translate("Journey", "key \"%1\" given more than once").arg(*key));
    }
    if (!document.isObject()) {
        return failed(QCoreApplication::translate("Journey", "not a journey: the document must be a JSON object"));
    }
    const QJsonObject object = document.object();
    // "hold" is not among these: it belongs inside a keyframe and is refused at the top level. A
    // misspelt key is reported instead of leaving its default in force unnoticed.
    const QStringList known{KeyframesKey, SecondsKey, FpsKey, QualityKey, ScaleKey, LoopKey};
    for (const QString& key : object.keys()) {
        if (!known.contains(key)) {
            return failed(QCoreApplication::translate("Journey", "unknown key '%1' (known: %2)").arg(key, known.join(QStringLiteral(", "))));
        }
    }

    // Starts with the defaults, which stay for the keys that the document leaves out.
    Journey journey;
    if (!object.contains(KeyframesKey) || !object.value(KeyframesKey).isArray()) {
        return failed(QCoreApplication::translate("Journey", "\"keyframes\" must be a list of {\"cx\": X, \"cy\": Y}"));
    }
    const QJsonArray keyframes = object.value(KeyframesKey).toArray();
    if (keyframes.size() > MaxJourneyKeyframes) {
        return failed(QCoreApplication::translate("Journey", "%1 keyframes: a journey has at most %2").arg(keyframes.size()).arg(MaxJourneyKeyframes));
    }
    for (qsizetype index = 0; index < keyframes.size(); ++index) {
        const QJsonObject keyframe = keyframes[index].toObject();
        const bool holds = keyframe.contains(HoldKey);
        // The size test is what refuses extra keys: with "hold" misspelt as "hld" the keyframe has
        // 3 members where 2 are expected. An entry that is not an object was turned into an empty
        // one above, so isObject is asked of the entry itself.
        const bool wellFormed = keyframes[index].isObject() && keyframe.size() == (holds ? 3 : 2)
            && keyframe.value(QStringLiteral("cx")).isDouble() && keyframe.value(QStringLiteral("cy")).isDouble()
            && (!holds || keyframe.value(HoldKey).isDouble());
        if (!wellFormed) {
            return failed(QCoreApplication::translate("Journey", "keyframe %1: must be {\"cx\": X, \"cy\": Y} with two numbers, and "
                                         "\"hold\": SECONDS where it pauses")
                              .arg(index + 1));
        }
        Keyframe read;
        read.Cx = keyframe.value(QStringLiteral("cx")).toDouble();
        read.Cy = keyframe.value(QStringLiteral("cy")).toDouble();
        read.hold = keyframe.value(HoldKey).toDouble(0.0);
        journey.keyframes.push_back(read);
    }
    if (object.contains(SecondsKey)) {
        if (!object.value(SecondsKey).isDouble()) {
            return failed(QCoreApplication::translate("Journey", "\"seconds\" must be a number"));
        }
        journey.seconds = object.value(SecondsKey).toDouble();
    }
    // Each pair ties a key to the journey's own field by reference, so assigning to target fills
    // the journey directly.
    for (const auto& [key, target] : {std::pair<const QString&, int&>{FpsKey, journey.fps},
                                      std::pair<const QString&, int&>{ScaleKey, journey.scale}}) {
        if (object.contains(key)) {
            const std::optional<int> number = wholeNumber(object.value(key));
            if (!number) {
                return failed(QCoreApplication::translate("Journey", "\"%1\" must be a whole number").arg(key));
            }
            target = *number;
        }
    }
    if (object.contains(QualityKey)) {
        // A value that is not a string arrives here as an empty text and goes through the same
        // check as a wrong word.
        const std::optional<Quality> quality = ReadQualityText(object.value(QualityKey).toString());
        if (!quality) {
            return failed(QCoreApplication::translate("Journey", "\"quality\" must be \"high\" or \"low\""));
        }
        journey.quality = *quality;
    }
    if (object.contains(LoopKey)) {
        if (!object.value(LoopKey).isBool()) {
            return failed(QCoreApplication::translate("Journey", "\"loop\" must be true or false"));
        }
        journey.loop = object.value(LoopKey).toBool();
    }
    // Up to here mostly types were checked: an fps of -5 is a whole number and gets this far.
    // Whether the values make a journey for this use is decided here.
    const QString problem = JourneyProblem(journey, use);
    if (!problem.isEmpty()) {
        return failed(problem);
    }
    return {journey, QString()};
}

ParsedJourney ReadJourneyFile(const QString& path, JourneyUse use)
{
    // The most keyframes, indented and in their longest numbers, are about 100 KB; the JSON reader holds many
    // times its input.
    constexpr qint64 MostBytes = 1024 * 1024;
    // The limit is 1048576 bytes. A failure to read is told before the size is looked at.
    const InputBytes json = ReadInputFile(path, MostBytes);
    if (json.failure.failed()) {
        return failed(QCoreApplication::translate("Journey", "cannot read: %1").arg(FailureText(json.failure)));
    }
    if (json.tooLarge) {
        return failed(QCoreApplication::translate("Journey", "not a journey: the file is larger than 1 MiB"));
    }
    return ParseJourney(json.bytes, use);
}

QByteArray JourneyJson(const Journey& journey)
{
    QJsonArray keyframes;
    for (const Keyframe& c : journey.keyframes) {
        QJsonObject keyframe{{QStringLiteral("cx"), c.Cx}, {QStringLiteral("cy"), c.Cy}};
        // Only a pause is written: a journey without one is written as it always was.
        if (c.hold != 0.0) {
            keyframe.insert(HoldKey, c.hold);
        }
        keyframes.append(keyframe);
    }
    // The six keys are written even where they equal the defaults, so a saved journey keeps its
    // meaning if a default changes later.
    const QJsonObject object{
        {KeyframesKey, keyframes}, {SecondsKey, journey.seconds},
        {FpsKey, journey.fps},     {QualityKey, WriteQualityText(journey.quality)},
        {ScaleKey, journey.scale}, {LoopKey, journey.loop},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QString WriteJourneyFile(const QString& path, const Journey& journey, LinksAtName links)
{
    // Each step runs only if the one before succeeded, so a failed open or write never reaches
    // commit, and the first failure is the one told.
    ReplacingFile file(path, links);
    const QByteArray json = JourneyJson(journey);
    FileFailure failure = file.open();
    if (!failure.failed()) {
        failure = file.write(0, json.constData(), json.size());
    }
    if (!failure.failed()) {
        failure = file.commit();
    }
    return failure.failed() ? QCoreApplication::translate("Journey", "cannot write: %1").arg(FailureText(failure)) : QString();
}
