/*
 * Turns the program's arguments into options that can be asked for by name, and a bad line into
 * one sentence for the user. A single table of options drives both the registration with Qt's
 * parser and the later checks. The constructor parses once and settles whether help, the version
 * or a journey is asked for, but reports no mistake. The caller then asks for the first mistake,
 * naming the use, still or journey, that the line is to be judged by. The two readers at the end
 * convert single values and report in the same way: an empty string means no mistake.
 */
#include "render/RenderCommandLine.h"

#include "fractal/ParameterText.h"
#include "program/WholeNumber.h"
#include "render/ArgumentText.h"
#include "surface/Scale.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
struct OptionRule {
    const char* name;
    const char* valueName; // none for a flag
    OptionUse use;
    bool asksForJourney = false; // makes the line a journey's
    // Exempts the option from the check for duplicates in mistake().
    bool repeatable = false;
};

// An entry here is enough to have an option registered and checked. Only entries marked as asking
// for a journey make the line one: "--fps 30" alone stays a still's line and is refused there as
// going with a journey only.
constexpr OptionRule Rules[] = {
    {"preset", "N", OptionUse::Still},
    {"cx", "X", OptionUse::Still},
    {"cy", "Y", OptionUse::Still},
    {"quality", "high|low", OptionUse::Both},
    {"scale", "K", OptionUse::Both},
    {"sequence", "N", OptionUse::Still},
    {"scene", "FILE", OptionUse::Still},
    {"preview", "FILE", OptionUse::Still},
    {"from", "FILE-OR-TEXT", OptionUse::Still},
    {"variations", "N", OptionUse::Still},
    {"radius", "R", OptionUse::Still},
    {"scene-dir", "DIR", OptionUse::Still},
    {"batch", "FILE", OptionUse::Still},
    {"journey", "FILE", OptionUse::Journey, true},
    {"through", "CX,CY", OptionUse::Journey, true, true},
    {"seconds", "S", OptionUse::Journey},
    {"fps", "N", OptionUse::Journey},
    {"loop", nullptr, OptionUse::Journey},
    {"video", "FILE", OptionUse::Journey, true},
    {"frames", "DIR", OptionUse::Journey, true},
    {"range", "A-B", OptionUse::Journey},
    {"list-frames", nullptr, OptionUse::Journey, true},
    {"from-frames", "DIR", OptionUse::Journey, true},
    {"force-new", nullptr, OptionUse::Journey},
};

// Null for help and version, which the constructor registers outside the table; callers must pass
// over it.
const OptionRule* ruleOf(const QString& name)
{
    const auto found = std::find_if(std::begin(Rules), std::end(Rules),
                                    [&name](const OptionRule& rule) { return name == QLatin1String(rule.name); });
    return found == std::end(Rules) ? nullptr : found;
}

bool serves(const OptionRule& rule, OptionUse use)
{
    return rule.use == OptionUse::Both || rule.use == use;
}
}

QString OptionName(const char* name)
{
    return QStringLiteral("--") + QLatin1String(name);
}

RenderCommandLine::RenderCommandLine(const QStringList& arguments)
    : arguments_(arguments)
{
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser_.addOption(help);
    parser_.addOption(version);
    for (const OptionRule& rule : Rules) {
        parser_.addOption(rule.valueName != nullptr
                              ? QCommandLineOption(QLatin1String(rule.name), QString(), QLatin1String(rule.valueName))
                              : QCommandLineOption(QLatin1String(rule.name)));
    }
    // The parser skips the first item as the program's name, so one is put in front; without it
    // the first real argument would be lost.
    parsedWell_ = parser_.parse(QStringList(QStringLiteral("iceberg-render")) + arguments);
    // The raw arguments are searched too, because in "--scene --help" the parser takes "--help"
    // for the value of --scene and does not count it as set.
    help_
        = parser_.isSet(help) || arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
    version_ = !help_ && (parser_.isSet(version) || arguments.contains(QLatin1String("--version")));
    for (const QString& name : parser_.optionNames()) {
        const OptionRule* rule = ruleOf(name);
        journey_ = journey_ || (rule != nullptr && rule->asksForJourney);
    }
}

// The first mistake found is returned, so the order of the checks chooses the wording. Those on
// the raw text come first, since a swallowed option would otherwise show up as a puzzling later
// error.
QString RenderCommandLine::mistake(OptionUse use) const
{
    // The parser would take the next option for the value: "--cx --cy 0.1". No value starts with "--"; a negative
    // number has one dash only.
    for (qsizetype index = 0; index < arguments_.size(); ++index) {
        for (const OptionRule& rule : Rules) {
            // Options of the other use are passed over here, so that they are refused as out of
            // place further down and not for a missing value. "--cx=1" does not match the bare
            // name and passes.
            if (serves(rule, use) && rule.valueName != nullptr && arguments_[index] == OptionName(rule.name)
                && (index + 1 >= arguments_.size() || arguments_[index + 1].startsWith(QLatin1String("--")))) {
                return QCoreApplication::translate("iceberg-render", "%1 needs a value").arg(OptionName(rule.name));
            }
        }
    }
    for (const QString& argument : arguments_) {
        for (const OptionRule& rule : Rules) {
            if (serves(rule, use) && rule.valueName == nullptr
                && argument.startsWith(OptionName(rule.name) + QLatin1Char('='))) {
                return QCoreApplication::translate("iceberg-render", "%1 takes no value").arg(OptionName(rule.name));
            }
        }
    }
    for (const QString& name : parser_.optionNames()) {
        const OptionRule* rule = ruleOf(name);
        if (rule == nullptr || serves(*rule, use)) {
            continue;
        }
        return use == OptionUse::Journey
            ? QCoreApplication::translate("iceberg-render", "%1 cannot be combined with a journey")
                  .arg(OptionName(rule->name))
            : QCoreApplication::translate("iceberg-render", "%1 goes with a journey only").arg(OptionName(rule->name));
    }
    if (!parser_.unknownOptionNames().isEmpty()) {
        // The parser keeps no dashes: one letter is a short option, unless the line spells it long.
        const QString name = parser_.unknownOptionNames().constFirst();
        const QString asLong = QStringLiteral("--") + name;
        const bool spelledLong
            = name.size() > 1 || std::any_of(arguments_.begin(), arguments_.end(), [&](const QString& argument) {
                  // With "--q" or "--q=1" on the line the name is told as "--q", otherwise as
                  // "-q".
                  return argument == asLong || argument.startsWith(asLong + QLatin1Char('='));
              });
        return QCoreApplication::translate("iceberg-render", "unknown option %1")
            .arg(QuotedArgument(spelledLong ? asLong : QStringLiteral("-") + name));
    }
    if (!parser_.positionalArguments().isEmpty()) {
        return QCoreApplication::translate("iceberg-render", "unexpected argument %1")
            .arg(QuotedArgument(parser_.positionalArguments().constFirst()));
    }
    // Unknown options fail the parse as well, but have been told above in the program's own words;
    // what is left gets Qt's text.
    if (!parsedWell_) {
        return parser_.errorText();
    }
    QStringList seen;
    // The parser lists a name once for each time it was given, so "--scale 1 --scale 2" is caught
    // here; value() alone would quietly use the last.
    for (const QString& name : parser_.optionNames()) {
        const OptionRule* rule = ruleOf(name);
        if (rule == nullptr || rule->repeatable) {
            continue;
        }
        if (seen.contains(name)) {
            return QCoreApplication::translate("iceberg-render", "%1 given more than once").arg(OptionName(rule->name));
        }
        seen.append(name);
    }
    return QString();
}

bool RenderCommandLine::given(const char* name) const
{
    return parser_.isSet(QLatin1String(name));
}

QString RenderCommandLine::value(const char* name) const
{
    return parser_.value(QLatin1String(name));
}

QStringList RenderCommandLine::values(const char* name) const
{
    return parser_.values(QLatin1String(name));
}

// The caller's value changes only when the option is given and readable, so a default set
// beforehand survives both absence and refusal.
QString ReadQualityOption(const RenderCommandLine& line, Quality& value)
{
    if (!line.given("quality")) {
        return QString();
    }
    const std::optional<Quality> quality = ReadQualityText(line.value("quality"));
    if (!quality) {
        return QCoreApplication::translate("iceberg-render", "--quality %1: must be high or low")
            .arg(QuotedArgument(line.value("quality")));
    }
    value = *quality;
    return QString();
}

QString ReadScaleOption(const RenderCommandLine& line, int& value)
{
    if (!line.given("scale")) {
        return QString();
    }
    const std::optional<std::uint64_t> scale = ReadWholeNumber(line.value("scale"), MinScale, MaxScale);
    if (!scale) {
        return WholeNumberArgumentRefusal(QStringLiteral("--scale"), line.value("scale"), MinScale, MaxScale);
    }
    // Already held within MinScale to MaxScale by the reading above, so the narrowing loses
    // nothing.
    value = int(*scale);
    return QString();
}
