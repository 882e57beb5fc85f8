/*
 * Feeds lists of arguments to the readers of the render command line and compares what comes back
 * with tables of expected results. Good lines go through RenderCommandLine and then
 * JourneyOptionsOf and are compared field by field, while bad ones go straight to
 * ParseJourneyOptions and are judged by how their error begins. The last table looks at
 * RenderCommandLine alone, which has to tell a journey from a still even on lines whose options
 * would be refused later. No program is started here.
 */
#include "render/JourneyOptions.h"
#include "render/RenderCommandLine.h"
#include "render/RenderOptions.h"
#include "support/Arguments.h"
#include "support/TextPrinting.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <initializer_list>

// A journey's options, read by the parser that reads a still's: the same forms of values, the same mistakes told
// the same way, and the options of the one kind refused by the other.
namespace {
// The two keyframes a journey needs at the least, so that each table names just what it is about.
// The first value starts with a minus sign and stands as an argument of its own, so it also shows
// that such a value is not taken for an option.
const QStringList Two = ArgumentsOf({"--through", "-0.5,0.5", "--through=0.1,-0.6"});

TEST(JourneyOptionsTest, GoodJourneys)
{
    struct Case {
        QStringList arguments;
        JourneyOutput output;
        int fps;
        int scale;
        bool lowQuality;
        bool loop;
        // Both ends count from 0 and belong to the range: 2 seconds at 4 fps are 8 frames, 0 to 7.
        int firstFrame;
        int lastFrame;
    };
    // With neither --seconds nor --fps the last frame is 299, thus 300 frames at 30 fps or 10
    // seconds. Half a second at the same 30 fps gives 15 frames and the last one 14, and --range=
    // 2-5 replaces both ends.
    const Case cases[] = {
        {Two + ArgumentsOf({"--list-frames"}), JourneyOutput::ListFrames, 30, 1, false, false, 0, 299},
        // '=' forms, spaces around numbers and a plus sign, as for a still
        {Two + ArgumentsOf({"--list-frames", "--fps=+4", "--seconds= 2 ", "--scale", " 3", "--quality=low"}),
         JourneyOutput::ListFrames, 4, 3, true, false, 0, 7},
        {Two + ArgumentsOf({"--seconds", "1", "--fps", "10", "--loop", "--frames", "out", "--range= 2-5"}),
         JourneyOutput::Frames, 10, 1, false, true, 2, 5},
        {Two + ArgumentsOf({"--video=trip.webm", "--seconds", "0.5"}), JourneyOutput::Video, 30, 1, false, false, 0,
         14},
        // the end of the options, with nothing after it
        {Two + ArgumentsOf({"--list-frames", "--"}), JourneyOutput::ListFrames, 30, 1, false, false, 0, 299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const RenderCommandLine line(c.arguments);
        EXPECT_TRUE(line.asksForJourney());
        const ParsedJourneyOptions parsed = JourneyOptionsOf(line);
        // A fatal check: the options of a line that was refused mean nothing, so the test ends
        // here and the cases after this one do not run.
        ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        const JourneyOptions& options = parsed.options;
        EXPECT_EQ(options.output, c.output);
        // Also fatal, as the next lines read the second keyframe by its index.
        ASSERT_EQ(options.journey.keyframes.size(), 2u);
        EXPECT_EQ(options.journey.keyframes[1].Cx, 0.1);
        EXPECT_EQ(options.journey.keyframes[1].Cy, -0.6);
        EXPECT_EQ(options.journey.fps, c.fps);
        EXPECT_EQ(options.journey.scale, c.scale);
        EXPECT_EQ(options.journey.quality == Quality::Low, c.lowQuality);
        EXPECT_EQ(options.journey.loop, c.loop);
        EXPECT_EQ(options.firstFrame, c.firstFrame);
        EXPECT_EQ(options.lastFrame, c.lastFrame);
    }
}

TEST(JourneyOptionsTest, BadJourneysGiveOneLineNamingTheArgument)
{
    struct Case {
        QStringList arguments;
        // Never empty in the table, so a line that is wrongly accepted, with its empty error,
        // fails the comparison too.
        const char* error; // the start of the error
    };
    // A name of an option right after --fps is not taken as its value, so '--fps --list-frames'
    // lacks one. After a lone '--' the word '--loop' is a plain argument, and is refused as such
    // rather than as an option.
    const Case cases[] = {
        {Two + ArgumentsOf({"--list-frames", "--fps"}), "--fps needs a value"},
        {Two + ArgumentsOf({"--fps", "--list-frames"}), "--fps needs a value"},
        {Two + ArgumentsOf({"--list-frames", "--fps=0"}), "--fps '0': not a whole number from 1 to 120"},
        {Two + ArgumentsOf({"--list-frames", "--scale=17"}), "--scale '17': not a whole number from 1 to 16"},
        {Two + ArgumentsOf({"--list-frames", "--quality="}), "--quality '': must be high or low"},
        {Two + ArgumentsOf({"--list-frames", "--loop=yes"}), "--loop takes no value"},
        {Two + ArgumentsOf({"--list-frames=1"}), "--list-frames takes no value"},
        {Two + ArgumentsOf({"--list-frames", "--fps", "3", "--fps=4"}), "--fps given more than once"},
        {Two + ArgumentsOf({"--list-frames", "--loop", "--loop"}), "--loop given more than once"},
        {Two + ArgumentsOf({"--video", "a.mp4", "--video", "b.mp4"}), "--video given more than once"},
        {Two + ArgumentsOf({"--list-frames", "--bogus=1"}), "unknown option '--bogus'"},
        {Two + ArgumentsOf({"--list-frames", "-x"}), "unknown option '-x'"},
        {Two + ArgumentsOf({"--list-frames", "extra"}), "unexpected argument 'extra'"},
        {Two + ArgumentsOf({"--list-frames", "-"}), "unexpected argument '-'"},
        {Two + ArgumentsOf({"--list-frames", "--", "--loop"}), "unexpected argument '--loop'"},
        // every option of a still, not only some
        {Two + ArgumentsOf({"--list-frames", "--preset=2"}), "--preset cannot be combined with a journey"},
        {Two + ArgumentsOf({"--list-frames", "--cx", "0"}), "--cx cannot be combined with a journey"},
        {Two + ArgumentsOf({"--list-frames", "--preview", "p.png"}), "--preview cannot be combined with a journey"},
        {Two + ArgumentsOf({"--list-frames", "--from", "a.png"}), "--from cannot be combined with a journey"},
        {Two + ArgumentsOf({"--list-frames", "--sequence=3"}), "--sequence cannot be combined with a journey"},
        {Two + ArgumentsOf({"--list-frames", "--range", "3-2"}), "--range '3-2': must be A-B"},
        {Two, "a journey needs one output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ParsedJourneyOptions parsed = ParseJourneyOptions(c.arguments);
        // Compares the beginning alone, so a message may go on with advice or a list of what is
        // allowed.
        EXPECT_TRUE(parsed.error.startsWith(QString::fromUtf8(c.error))) << parsed.error.toStdString();
        EXPECT_FALSE(parsed.error.contains(QLatin1Char('\n'))) << parsed.error.toStdString();
    }
}

// What the line asks for is what its options say, not what its values happen to spell.
TEST(JourneyOptionsTest, TheOptionsGivenDecideBetweenAStillAndAJourney)
{
    struct Case {
        // The list only points to its strings. Its backing array lives as long as the table,
        // because the table is initialised directly from braces; a Case copied out of it would
        // still point into the table.
        std::initializer_list<const char*> arguments;
        bool journey;
        bool help;
        bool version;
    };
    // Length, fps, loop, range and quality do not make a journey by themselves; naming its
    // keyframes, its source or its output does. '--list-frames=1' counts as well, although the
    // parser refuses its value, so the error that follows is one about journeys.
    const Case cases[] = {
        {{"--scene", "a.png"}, false, false, false},
        {{"--seconds", "2", "--fps", "5", "--loop", "--range", "0-1", "--quality", "low"}, false, false, false},
        {{"--video", "a.mp4"}, true, false, false},
        {{"--frames=out"}, true, false, false},
        {{"--list-frames=1"}, true, false, false},
        {{"--from-frames", "in", "--video", "a.gif"}, true, false, false},
        {{"--journey", "j.json"}, true, false, false},
        {{"--through", "0,0"}, true, false, false},
        // a value that spells an option is the value
        {{"--scene", "--video", "a.mp4"}, false, false, false},
        {{"--scene=--frames"}, false, false, false},
        {{"--", "--video", "a.mp4"}, false, false, false},
        // help and version win, help first
        {{"--through", "0,0", "--list-frames", "--help"}, true, true, false},
        {{"--through", "0,0", "--list-frames", "--help=1"}, true, true, false},
        {{"--version", "--video", "a.mp4"}, true, false, true},
        {{"--version", "-h"}, false, true, false},
    };
    for (const Case& c : cases) {
        const QStringList arguments = ArgumentsOf(c.arguments);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const RenderCommandLine line(arguments);
        // The three answers are checked side by side because they are not exclusive: '--through
        // 0,0 --list-frames --help' is a journey and asks for help. Version gives way to help, so
        // '--version -h' answers false for version.
        EXPECT_EQ(line.asksForJourney(), c.journey);
        EXPECT_EQ(line.asksForHelp(), c.help);
        EXPECT_EQ(line.asksForVersion(), c.version);
    }
}
}
