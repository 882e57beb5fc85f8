#pragma once

#include "fractal/FractalParameters.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// Whom an option of iceberg-render serves.
enum class OptionUse { Still, Journey, Both };

// The whole command line of iceberg-render, read once by one parser that knows every option of a still and of a
// journey: which options were given with which values, what the line asks for, and its first mistake.
class RenderCommandLine {
public:
    // The arguments without the program name.
    explicit RenderCommandLine(const QStringList& arguments);

    RenderCommandLine(const RenderCommandLine&) = delete;
    RenderCommandLine& operator=(const RenderCommandLine&) = delete;

    // Help and version win over anything else on the line, also over mistakes; help over version.
    bool asksForHelp() const { return help_; }
    bool asksForVersion() const { return version_; }
    // True when an option that only a journey has says what to draw or where (--journey, --through, an output).
    bool asksForJourney() const { return journey_; }

    // One line naming the argument that is wrong for a still or a journey, empty when none is. A value missing
    // comes first, then a flag given a value, an option of the other kind, an unknown option, an argument that is
    // no option, and an option given twice, each the first of its kind in the line.
    QString mistake(OptionUse use) const;

    // Options by their name without dashes ("scene"): the last value given, or every value in order.
    bool given(const char* name) const;
    QString value(const char* name) const;
    QStringList values(const char* name) const;

private:
    QStringList arguments_;
    QCommandLineParser parser_;
    bool parsedWell_ = false;
    bool help_ = false;
    bool version_ = false;
    bool journey_ = false;
};

// An option as the messages name it: "--scene".
QString OptionName(const char* name);

// --quality and --scale, which a still and a journey read alike: the value goes into value where the option is given
// and good; the one line that refuses it, empty when it is good or not given.
QString ReadQualityOption(const RenderCommandLine& line, Quality& value);
QString ReadScaleOption(const RenderCommandLine& line, int& value);
