/*
 * Holds the renderer's command line to tables of arguments and expected results. Most tests turn a
 * row into a QStringList, pass it to ParseRenderOptions and look at the two halves of what comes
 * back: the error text, empty on success, and the options. Others check the help and version
 * texts, the quoting of file names in messages, and the step after parsing, where RenderParameters
 * turns options into numbers to draw with. The tests share no changing state, so a new case is
 * usually one more row in a table.
 */
#include "files/FileNames.h"
#include "render/ArgumentText.h"
#include "render/RenderCommand.h"
#include "render/RenderOptions.h"
#include "support/Arguments.h"
#include "support/DefaultLocale.h"
#include "support/TextPrinting.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace {
// One accepted command line and the options it must give. The trailing members have defaults, so a
// row spells out the scale and the formats only where they differ from 1 and png, or where it
// wants to stress them.
struct GoodCase {
    std::initializer_list<const char*> arguments;
    // Compared when typed is false; rows with a typed c carry 1 here as a filler.
    int preset;
    bool typed;
    double Cx; // when typed
    double Cy;
    Quality quality;
    const char* scene;
    const char* preview;
    int scale = 1;
    // png is also what the parser must report for a picture without a path, so rows that name no
    // file keep this default.
    const char* sceneFormat = "png";
    const char* previewFormat = "png";
};

// The rows also fix the defaults: with no arguments the parser gives preset 1, high quality, scale
// 1 and empty paths. Order must not matter, as the two rows with --cx and --cy swapped show. A
// value may begin with a dash: --preview -p.png is a file name and --cy -1e-3 is the number
// -0.001.
const GoodCase GoodCases[] = {
    {{}, 1, false, 0, 0, Quality::High, "", ""},
    {{"--preset", "3"}, 3, false, 0, 0, Quality::High, "", ""},
    {{"--preset", "5", "--quality", "low"}, 5, false, 0, 0, Quality::Low, "", ""},
    {{"--quality", "high", "--preset", "1"}, 1, false, 0, 0, Quality::High, "", ""},
    {{"--cx", "-0.75", "--cy", "0.1"}, 1, true, -0.75, 0.1, Quality::High, "", ""},
    {{"--cy", "0.1", "--cx", "-0.75"}, 1, true, -0.75, 0.1, Quality::High, "", ""},
    {{"--cx", "+0.25", "--cy", "-1e-3"}, 1, true, 0.25, -0.001, Quality::High, "", ""},
    {{"--cx", "-0.641234567", "--cy", "2"}, 1, true, -0.641234567, 2.0, Quality::High, "", ""},
    {{"--scene", "out/a.png", "--preview", "b.png"}, 1, false, 0, 0, Quality::High, "out/a.png", "b.png"},
    {{"--preview", "-p.png", "--scene", "s.png", "--quality", "low", "--cx", "0", "--cy", "0"},
     1,
     true,
     0.0,
     0.0,
     Quality::Low,
     "s.png",
     "-p.png"},
    // '=' forms, the same options as the separate forms
    {{"--cx=-0.75", "--cy=0.1"}, 1, true, -0.75, 0.1, Quality::High, "", ""},
    {{"--preset=4", "--quality=low", "--scene=a.png", "--preview=b.png"},
     4,
     false,
     0,
     0,
     Quality::Low,
     "a.png",
     "b.png"},
    {{"--cx=-0.5", "--cy", "-0.25"}, 1, true, -0.5, -0.25, Quality::High, "", ""},
    // spaces around numbers
    {{"--cx", " -0.75", "--cy", "0.1 "}, 1, true, -0.75, 0.1, Quality::High, "", ""},
    {{"--cx=\t1e-2 ", "--cy= 0"}, 1, true, 0.01, 0.0, Quality::High, "", ""},
    {{"--preset", " 2 "}, 2, false, 0, 0, Quality::High, "", ""},
    // the scale, passed through
    {{"--scale", "1"}, 1, false, 0, 0, Quality::High, "", "", 1},
    {{"--scale=16", "--preset", "2"}, 2, false, 0, 0, Quality::High, "", "", 16},
    {{"--scale", " 3 "}, 1, false, 0, 0, Quality::High, "", "", 3},
    // a plus sign before a whole number, as before a real one
    {{"--scale=+2", "--preset", "+3"}, 3, false, 0, 0, Quality::High, "", "", 2},
    // the suffix chooses the format, whatever its case; '-' is PNG on standard output
    {{"--scene", "a.jpg", "--preview", "b.BMP"},
     1,
     false,
     0,
     0,
     Quality::High,
     "a.jpg",
     "b.BMP",
     1,
     "jpg",
     "bmp"},
    {{"--scene", "a.jpeg", "--preview", "b.tiff"},
     1,
     false,
     0,
     0,
     Quality::High,
     "a.jpeg",
     "b.tiff",
     1,
     "jpeg",
     "tiff"},
    {{"--scene", "dir.v2/a.Png"}, 1, false, 0, 0, Quality::High, "dir.v2/a.Png", "", 1, "png", "png"},
    {{"--scene", "-"}, 1, false, 0, 0, Quality::High, "-", ""},
    {{"--preview=-", "--scene", "s.bmp"}, 1, false, 0, 0, Quality::High, "s.bmp", "-", 1, "bmp", "png"},
    // an icon holds the preview at scale 1, 149 x 149
    {{"--preview", "p.ico"}, 1, false, 0, 0, Quality::High, "", "p.ico", 1, "png", "ico"},
};

TEST(RenderOptionsTest, GoodArguments)
{
    for (const GoodCase& c : GoodCases) {
        const QStringList arguments = ArgumentsOf(c.arguments);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
        // Stops at the first row that is refused, since the options of a failed parse say nothing
        // about the values expected here.
        ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        const RenderOptions& options = parsed.options;
        EXPECT_FALSE(options.showHelp);
        EXPECT_FALSE(options.showVersion);
        EXPECT_EQ(options.typedC.has_value(), c.typed);
        // The expectation above does not stop the test, so typedC is tested again before it is
        // dereferenced. If it is empty where a typed c was expected, the other branch runs and
        // adds a comparison of the presets.
        if (c.typed && options.typedC) {
            EXPECT_EQ(options.typedC->Cx, c.Cx);
            EXPECT_EQ(options.typedC->Cy, c.Cy);
        } else {
            EXPECT_EQ(options.preset, c.preset);
        }
        EXPECT_EQ(options.quality, c.quality);
        EXPECT_EQ(options.scale, c.scale);
        // A null QString equals an empty one, so "" in a row matches a path that was left unset.
        EXPECT_EQ(options.scenePath, QString::fromUtf8(c.scene));
        EXPECT_EQ(options.previewPath, QString::fromUtf8(c.preview));
        EXPECT_EQ(options.sceneFormat.toStdString(), c.sceneFormat);
        EXPECT_EQ(options.previewFormat.toStdString(), c.previewFormat);
    }
}

TEST(RenderOptionsTest, HelpAndVersionWinOverWhatSurroundsThem)
{
    struct Case {
        std::initializer_list<const char*> arguments;
        bool help;
    };
    // Help and version are found even among arguments that would be errors by themselves, such as
    // --bogus, a preset of 9 or a cx of nan. In --scene --help the second word is not taken as the
    // scene's file name. With both --version and --help, help wins.
    const Case cases[] = {
        {{"--help"}, true},
        {{"-h"}, true},
        {{"--preset", "2", "--help"}, true},
        {{"--help", "--bogus"}, true},
        {{"--bogus", "--cx", "nan", "-h"}, true},
        {{"--preset", "9", "--bogus", "-h"}, true},
        {{"--scene", "a.png", "--preview", "b.png", "--quality", "low", "--help"}, true},
        {{"--scene", "--help"}, true},
        {{"--version", "--help"}, true},
        {{"--version"}, false},
        {{"--preset", "7", "--version"}, false},
        {{"extra", "--version"}, false},
    };
    for (const Case& c : cases) {
        const QStringList arguments = ArgumentsOf(c.arguments);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
        EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        EXPECT_EQ(parsed.options.showHelp, c.help);
        // Just one of the two flags may be set, so --version --help must leave showVersion false.
        EXPECT_EQ(parsed.options.showVersion, !c.help);
    }
    // A sample of the options that the usage text must mention; an option added to the parser is
    // not checked until it is listed here.
    for (const char* option : {"--preset", "--cx", "--quality", "--scale", "--scene", "--preview", "--version"}) {
        EXPECT_TRUE(RenderUsage().contains(QLatin1String(option))) << option;
    }
    EXPECT_TRUE(RenderUsage().contains(QLatin1String("draws both pictures K times larger and denser")));
    EXPECT_TRUE(RenderUsage().startsWith(QLatin1String("Usage: iceberg-render")));
    // The major version is part of the expected text, so a step to 2 needs a change here.
    EXPECT_TRUE(RenderVersion().startsWith(QLatin1String("iceberg-render 1."))) << RenderVersion().toStdString();
    EXPECT_TRUE(RenderVersion().contains(QLatin1String("GPL-3.0-or-later")));
}

// One refused command line. The text to find may be more than an option's name: the rows for a
// journey's options expect a whole phrase, which tells that refusal apart from one for an unknown
// option.
struct BadCase {
    std::initializer_list<const char*> arguments;
    const char* named; // the error must name this argument
};

const BadCase BadCases[] = {
    {{"--bogus"}, "--bogus"},
    {{"-p", "1"}, "-p"},
    {{"extra"}, "extra"},
    {{"--preset"}, "--preset"},
    {{"--preset", "0"}, "--preset"},
    {{"--preset", "6"}, "--preset"},
    {{"--preset", "-1"}, "--preset"},
    {{"--preset", "1.0"}, "--preset"},
    {{"--preset", "2x"}, "--preset"},
    {{"--preset", ""}, "--preset"},
    {{"--preset", "99999999999999999999"}, "--preset"},
    {{"--preset", "one"}, "--preset"},
    {{"--preset", "1", "--preset", "2"}, "--preset"},
    {{"--cx", "0.1"}, "--cy"},
    {{"--cy", "0.1"}, "--cx"},
    {{"--cx", "0.1", "--cy"}, "--cy"},
    {{"--cx", "--cy", "0.1"}, "--cx"},
    {{"--cx", "0,5", "--cy", "0"}, "--cx"},
    {{"--cx", "0. 5", "--cy", "0"}, "--cx"},
    {{"--cx", "- 0.5", "--cy", "0"}, "--cx"},
    {{"--cx", " ", "--cy", "0"}, "--cx"},
    {{"--cx=", "--cy", "0"}, "--cx"},
    {{"--cx=0", "--cy=1e309"}, "--cy"},
    {{"--cx=0", "--cy=NaN"}, "--cy"},
    {{"--cx=0", "--cy= inf "}, "--cy"},
    {{"--cx=0", "--cy= 1e999"}, "--cy"},
    {{"--cx=0", "--cx", "1", "--cy", "0"}, "--cx"},
    {{"--preset=9"}, "--preset"},
    {{"--quality="}, "--quality"},
    {{"--scale", "0"}, "--scale"},
    {{"--scale", "17"}, "--scale"},
    {{"--scale", "-2"}, "--scale"},
    {{"--scale", "2.0"}, "--scale"},
    {{"--scale", "two"}, "--scale"},
    {{"--scale"}, "--scale"},
    {{"--scale=4", "--scale=4"}, "--scale"},
    // a journey's own options
    {{"--scene", "a.png", "--fps", "5"}, "--fps goes with a journey only"},
    {{"--scene", "a.png", "--seconds=2"}, "--seconds goes with a journey only"},
    {{"--scene", "a.png", "--loop"}, "--loop goes with a journey only"},
    {{"--scene", "a.png", "--range", "0-1"}, "--range goes with a journey only"},
    {{"--scene", "a.png", "--loop=1"}, "--loop goes with a journey only"},
    {{"--scene", "scene.foo"}, "--scene"},
    {{"--scene", "scene.gif"}, "--scene"}, // Qt reads GIF but cannot write it
    {{"--scene", "scene"}, "--scene"},
    {{"--preview", "preview."}, "--preview"},
    {{"--preview", "picture.png.txt"}, "--preview"},
    {{"--scene", "-", "--preview", "-"}, "--preview"},
    {{"--scene="}, "--scene"},
    {{"--bogus=1"}, "--bogus"},
    {{"--", "--preset"}, "--preset"},
    {{"--cx", "0.5", "--cy", "abc"}, "--cy"},
    {{"--cx", "1.5.2", "--cy", "0"}, "--cx"},
    {{"--cx", "0.5x", "--cy", "0"}, "--cx"},
    {{"--cx", "inf", "--cy", "0"}, "--cx"},
    {{"--cx", "0", "--cy", "-inf"}, "--cy"},
    {{"--cx", "0", "--cy", "inf"}, "--cy"},
    {{"--cx", "nan", "--cy", "0"}, "--cx"},
    {{"--cx", "1e999", "--cy", "0"}, "--cx"},
    {{"--cx", "0", "--cy", "-1e400"}, "--cy"},
    {{"--cx", "+-1", "--cy", "0"}, "--cx"},
    {{"--cx", "0x1p1", "--cy", "0"}, "--cx"},
    {{"--cx", "", "--cy", "0"}, "--cx"},
    {{"--cx", "0", "--cy", "0", "--cx", "1"}, "--cx"},
    {{"--preset", "2", "--cx", "0", "--cy", "0"}, "--preset"},
    {{"--preset", "1", "--cx", "0", "--cy", "0"}, "--preset"},
    {{"--cx", "0", "--cy", "0", "--preset", "2"}, "--preset"},
    {{"--quality", "medium"}, "--quality"},
    {{"--quality", "best"}, "--quality"},
    {{"--quality", "HIGH"}, "--quality"},
    {{"--quality"}, "--quality"},
    {{"--scene"}, "--scene"},
    {{"--scene", ""}, "--scene"},
    {{"--preview"}, "--preview"},
    {{"--preview", "--scene", "a.png"}, "--preview"},
    {{"--scene", "same.png", "--preview", "same.png"}, "--preview"},
    {{"--scene", "same.png", "--preview", "./same.png"}, "--preview"},
    // formats that cannot hold the picture's size
    {{"--scene", "scene.ico"}, "--scene"},
    {{"--preview", "preview.cur", "--scale", "2"}, "--preview"},
    {{"--preview", "preview.icns"}, "--preview"},
    {{"--preview", "preview.ico", "--scale", "2"}, "--preview"},
    // the variations
    {{"--scene", "a.png", "--variations", "0"}, "--variations"},
    {{"--scene", "a.png", "--variations", "101"}, "--variations"},
    {{"--scene", "a.png", "--variations", "9", "--radius", "0"}, "--radius"},
    {{"--scene", "a.png", "--variations", "9", "--radius", "-0.1"}, "--radius"},
    {{"--scene", "a.png", "--variations", "9", "--radius", "nan"}, "--radius"},
    {{"--scene", "a.png", "--radius", "0.1"}, "--radius"},
    {{"--scene-dir", "d"}, "--scene-dir"},
    {{"--variations", "9", "--scene-dir", ""}, "--scene-dir"},
    {{"--scene", "a.png", "--preview", "b.png", "--variations", "4"}, "--preview"},
    {{"--variations", "4", "--scene", "sheet.ico"}, "--scene"}, // a sheet is larger than an icon holds
    // a batch: every line is a whole recipe, and its scenes go to a folder
    {{"--batch", "b.txt"}, "--scene-dir"},
    {{"--batch", "", "--scene-dir", "d"}, "--batch"},
    {{"--batch", "no-such-batch.txt", "--scene-dir", "d"}, "--batch"},
    {{"--batch", "b.txt", "--scene-dir", "d", "--scene", "a.png"}, "--scene"},
    {{"--batch", "b.txt", "--scene-dir", "d", "--quality", "low"}, "--quality"},
    {{"--batch", "b.txt", "--scene-dir", "d", "--scale", "2"}, "--scale"},
    {{"--batch", "b.txt", "--scene-dir", "d", "--from", "a.png"}, "--from"},
    {{"--batch", "b.txt", "--scene-dir", "d", "--variations", "9"}, "--variations"},
};

TEST(RenderOptionsTest, BadArgumentsGiveOneLineNamingTheArgument)
{
    for (const BadCase& c : BadCases) {
        const QStringList arguments = ArgumentsOf(c.arguments);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
        ASSERT_FALSE(parsed.error.isEmpty());
        // The message must stay on one line, so the parser may not add a line break or a list of
        // further problems below the first.
        EXPECT_FALSE(parsed.error.contains(QLatin1Char('\n'))) << parsed.error.toStdString();
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.named))) << parsed.error.toStdString();
        // A refused command line must not also ask for the help text; the caller would have two
        // answers to choose from.
        EXPECT_FALSE(parsed.options.showHelp);
    }
}

// A control character in a name would split the line or move the terminal's cursor; every other name is quoted
// as it always was, its bytes that are not UTF-8 as they are. The escaped forms are bash's printf %q.
TEST(RenderOptionsTest, ANameIsQuotedOnOneLine)
{
    // Names and results are byte arrays because some are not valid UTF-8. A name without control
    // characters goes in plain quotes with its quote marks and backslashes untouched; one with a
    // control character takes the $'...' form, where those are escaped too. Long names are cut to
    // 80 characters, counted before escaping: a, the line break and 78 b's remain of the first
    // long one. In the last, the line break lies behind the cut, so plain quotes are enough.
    const struct {
        QByteArray name;
        QByteArray quoted;
    } cases[] = {
        {"plain.png", "'plain.png'"},
        {"it's a \\ b.png", "'it's a \\ b.png'"},
        {"\xff\xfe.png", "'\xff\xfe.png'"},
        {"a\nb.png", "$'a\\nb.png'"},
        {"a\tb", "$'a\\tb'"},
        {"a\rb", "$'a\\rb'"},
        {"a\x1b[2Jb", "$'a\\E[2Jb'"},
        {"a\x7f" "b", "$'a\\177b'"},
        {"\x01\x1f", "$'\\001\\037'"},
        {"it's\n\\\xff", "$'it\\'s\\n\\\\\xff'"},
        {"a\n" + QByteArray(90, 'b'), "$'a\\n" + QByteArray(78, 'b') + "...'"},
        {QByteArray(85, 'b') + "\n", "'" + QByteArray(80, 'b') + "...'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The name goes from bytes to a file name and the quoted text back to bytes, so a byte
        // such as 0xff must survive both conversions as well as the quoting.
        EXPECT_EQ(FileNameBytes(QuotedArgument(FileNameFromBytes(c.name))).toStdString(), c.quoted.toStdString());
    }
}

TEST(RenderOptionsTest, CommandLineNumbersUseTheCLocaleWhateverTheUserLocale)
{
    // Italian writes the decimal mark as a comma, so a parser that followed the default locale
    // would take -0,5 and might refuse -0.5. The object has to be in place before the two parses
    // below.
    const DefaultLocale italian(QLocale(QLocale::Italian, QLocale::Italy));
    const ParsedRenderOptions point = ParseRenderOptions(ArgumentsOf({"--cx", "-0.5", "--cy", "0.25"}));
    const ParsedRenderOptions comma = ParseRenderOptions(ArgumentsOf({"--cx", "-0,5", "--cy", "0,25"}));
    ASSERT_TRUE(point.error.isEmpty()) << point.error.toStdString();
    ASSERT_TRUE(point.options.typedC.has_value());
    EXPECT_EQ(point.options.typedC->Cx, -0.5);
    EXPECT_EQ(point.options.typedC->Cy, 0.25);
    EXPECT_FALSE(comma.error.isEmpty());
}

TEST(RenderOptionsTest, ParametersAsTheWindowWouldHoldThem)
{
    // The locale is handed to RenderParameters and is not made the default, so a row tests the
    // conversion of the parameters and not the parsing. The grid step follows the quality: 0.3 for
    // high and 0.6 for low.
    struct Case {
        std::initializer_list<const char*> arguments;
        const char* locale;
        double Cx;
        double Cy;
        double gridStep;
    };
    // A preset's c is read back from its five-decimal field text; typed values are used as they are.
    const Case cases[] = {
        {{}, "C", -0.641, 0.347, 0.3},
        {{"--preset", "3", "--quality", "low"}, "C", -0.0151, -0.75598, 0.6},
        {{"--preset", "5"}, "it_IT", -0.72483, -0.17617, 0.3},
        {{"--cx", "-0.641234567", "--cy", "0.123456789"}, "C", -0.641234567, 0.123456789, 0.3},
        {{"--cx", "-0.641234567", "--cy", "0.123456789", "--quality", "low"}, "de_DE", -0.641234567, 0.123456789, 0.6},
    };
    for (const Case& c : cases) {
        const QStringList arguments = ArgumentsOf(c.arguments);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString() + " in " + c.locale);
        const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
        ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        // Parsing must have succeeded before this call, hence the assertion above it.
        const FractalParameters parameters = RenderParameters(parsed.options, QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(parameters.Cx, c.Cx);
        EXPECT_EQ(parameters.Cy, c.Cy);
        EXPECT_EQ(parameters.GridStep, c.gridStep);
    }
}
}

// --sequence takes the count of random values that a window's poster name gives, up to the sequence's 2^64.
TEST(RenderOptionsTest, SequenceIsAWholeCountOfValues)
{
    // The accepted values reach 18446744073709551615, which is 2^64 - 1 and the largest that 64
    // bits hold; one more must be refused and not wrap round to 0. Spaces and a plus sign are
    // allowed as for the other whole numbers, while 1e3 is refused although it stands for a whole
    // number.
    const struct {
        const char* value;
        std::optional<std::uint64_t> sequence; // none: refused
    } cases[] = {
        {"0", 0},
        {" 300 ", 300},
        {"+7", 7},
        {"18446744073709551615", ~std::uint64_t(0)},
        {"18446744073709551616", std::nullopt},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
    };
    // Without the option the sequence is 0, the same as an explicit --sequence=0.
    EXPECT_EQ(ParseRenderOptions({}).options.sequence, 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Option and value are joined in one argument, so the empty value arrives as --sequence=
        // and the row tests an empty number, not a missing argument.
        const ParsedRenderOptions parsed
            = ParseRenderOptions({QStringLiteral("--sequence=") + QString::fromUtf8(c.value)});
        if (c.sequence) {
            ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
            EXPECT_EQ(parsed.options.sequence, *c.sequence);
        } else {
            // Stricter than the table of bad arguments: the message must begin with the option,
            // not merely contain it.
            EXPECT_TRUE(parsed.error.startsWith(QLatin1String("--sequence"))) << parsed.error.toStdString();
        }
    }
}
