/*
 * Checks the path from command line arguments to the parameters a picture is drawn with. Tables of
 * argument lists go through ParseRenderOptions, which returns options together with an error text,
 * empty on success; accepted lists are compared option by option, rejected ones by the argument
 * their error names. The last tests cover locales: typed numbers must not depend on the default
 * locale, and RenderParameters must give the same values whichever locale it is handed.
 */
#include "RenderCommand.h"
#include "RenderOptions.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include <initializer_list>
#include <string>

namespace {
// The list holds no program name, so an empty one stands for a call without arguments.
QStringList argumentsOf(std::initializer_list<const char*> arguments)
{
    QStringList list;
    for (const char* argument : arguments) {
        list.append(QString::fromUtf8(argument));
    }
    return list;
}

struct GoodCase {
    // An initializer_list only refers to its elements. They live as long as the table because the
    // rows are initialized in place; a row copied out of a temporary would be left dangling.
    std::initializer_list<const char*> arguments;
    // Compared only when c is not typed; the 1 in the typed rows is not checked.
    int preset;
    bool typed;
    double Cx; // when typed
    double Cy;
    RenderQuality quality;
    const char* scene;
    const char* preview;
};

// The first row fixes the defaults, and later rows change some options in varying order. A value
// may begin with a single dash, as -0.75 and -p.png do, whereas BadCases has an option name such
// as --scene refused as a value.
const GoodCase GoodCases[] = {
    {{}, 1, false, 0, 0, RenderQuality::High, "scene.png", "preview.png"},
    {{"--preset", "3"}, 3, false, 0, 0, RenderQuality::High, "scene.png", "preview.png"},
    {{"--preset", "5", "--quality", "low"}, 5, false, 0, 0, RenderQuality::Low, "scene.png", "preview.png"},
    {{"--quality", "high", "--preset", "1"}, 1, false, 0, 0, RenderQuality::High, "scene.png", "preview.png"},
    {{"--cx", "-0.75", "--cy", "0.1"}, 1, true, -0.75, 0.1, RenderQuality::High, "scene.png", "preview.png"},
    {{"--cy", "0.1", "--cx", "-0.75"}, 1, true, -0.75, 0.1, RenderQuality::High, "scene.png", "preview.png"},
    {{"--cx", "+0.25", "--cy", "-1e-3"}, 1, true, 0.25, -0.001, RenderQuality::High, "scene.png", "preview.png"},
    {{"--cx", "-0.641234567", "--cy", "2"}, 1, true, -0.641234567, 2.0, RenderQuality::High, "scene.png", "preview.png"},
    {{"--scene", "out/a.png", "--preview", "b.png"}, 1, false, 0, 0, RenderQuality::High, "out/a.png", "b.png"},
    {{"--preview", "-p.png", "--scene", "s.png", "--quality", "low", "--cx", "0", "--cy", "0"},
     1, true, 0.0, 0.0, RenderQuality::Low, "s.png", "-p.png"},
};

TEST(RenderOptionsTest, GoodArguments)
{
    for (const GoodCase& c : GoodCases) {
        const QStringList arguments = argumentsOf(c.arguments);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
        // ASSERT leaves the whole test, so the rows after a rejected one are not run.
        ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        const RenderOptions& options = parsed.options;
        EXPECT_FALSE(options.showHelp);
        EXPECT_EQ(options.typedC.has_value(), c.typed);
        // Testing the optional again avoids reading an empty one when c was expected but not
        // parsed; the check above has then already reported the failure.
        if (c.typed && options.typedC) {
            // Exact equality is intended: the parsed text must give the very double that the
            // compiler makes of the same literal.
            EXPECT_EQ(options.typedC->Cx, c.Cx);
            EXPECT_EQ(options.typedC->Cy, c.Cy);
        } else {
            EXPECT_EQ(options.preset, c.preset);
        }
        EXPECT_EQ(options.quality, c.quality);
        EXPECT_EQ(options.scenePath, QString::fromUtf8(c.scene));
        EXPECT_EQ(options.previewPath, QString::fromUtf8(c.preview));
    }
}

TEST(RenderOptionsTest, HelpWinsOverWhatFollows)
{
    // Help is accepted after valid options, and an unknown option behind it is not reported.
    for (const auto& arguments : {argumentsOf({"--help"}), argumentsOf({"-h"}), argumentsOf({"--preset", "2", "--help"}),
                                  argumentsOf({"--help", "--bogus"})}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
        EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        EXPECT_TRUE(parsed.options.showHelp);
    }
    EXPECT_TRUE(RenderUsage().contains(QLatin1String("--preset")));
    EXPECT_TRUE(RenderUsage().startsWith(QLatin1String("Usage: iceberg-render")));
}

struct BadCase {
    std::initializer_list<const char*> arguments;
    // Not necessarily one that was given: --cx alone must produce an error naming the absent --cy.
    const char* named; // the error must name this argument
};

// Besides unknown options and missing values, the rows cover repeats, even when each value is
// valid, and numbers out of range: twenty nines exceed 64 bits, and 1e999 exceeds the largest
// double, about 1.8e308. A preset together with a typed c is refused in either order and blamed on
// --preset; equal output paths are blamed on --preview.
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
    {{"--preset", "1", "--preset", "2"}, "--preset"},
    {{"--cx", "0.1"}, "--cy"},
    {{"--cy", "0.1"}, "--cx"},
    {{"--cx", "0.1", "--cy"}, "--cy"},
    {{"--cx", "--cy", "0.1"}, "--cx"},
    {{"--cx", "0,5", "--cy", "0"}, "--cx"},
    {{"--cx", "0.5 ", "--cy", "0"}, "--cx"},
    {{"--cx", " 0.5", "--cy", "0"}, "--cx"},
    {{"--cx", "0.5", "--cy", "abc"}, "--cy"},
    {{"--cx", "1.5.2", "--cy", "0"}, "--cx"},
    {{"--cx", "inf", "--cy", "0"}, "--cx"},
    {{"--cx", "0", "--cy", "-inf"}, "--cy"},
    {{"--cx", "nan", "--cy", "0"}, "--cx"},
    {{"--cx", "1e999", "--cy", "0"}, "--cx"},
    {{"--cx", "0", "--cy", "-1e400"}, "--cy"},
    {{"--cx", "+-1", "--cy", "0"}, "--cx"},
    {{"--cx", "0x1p1", "--cy", "0"}, "--cx"},
    {{"--cx", "", "--cy", "0"}, "--cx"},
    {{"--cx", "0", "--cy", "0", "--cx", "1"}, "--cx"},
    {{"--preset", "2", "--cx", "0", "--cy", "0"}, "--preset"},
    {{"--cx", "0", "--cy", "0", "--preset", "2"}, "--preset"},
    {{"--quality", "medium"}, "--quality"},
    {{"--quality", "HIGH"}, "--quality"},
    {{"--quality"}, "--quality"},
    {{"--scene"}, "--scene"},
    {{"--scene", ""}, "--scene"},
    {{"--preview"}, "--preview"},
    {{"--preview", "--scene", "a.png"}, "--preview"},
    {{"--scene", "same.png", "--preview", "same.png"}, "--preview"},
};

TEST(RenderOptionsTest, BadArgumentsGiveOneLineNamingTheArgument)
{
    for (const BadCase& c : BadCases) {
        const QStringList arguments = argumentsOf(c.arguments);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
        ASSERT_FALSE(parsed.error.isEmpty());
        EXPECT_FALSE(parsed.error.contains(QLatin1Char('\n'))) << parsed.error.toStdString();
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.named))) << parsed.error.toStdString();
        EXPECT_FALSE(parsed.options.showHelp);
    }
}

TEST(RenderOptionsTest, CommandLineNumbersUseTheCLocaleWhateverTheUserLocale)
{
    // A default-constructed QLocale is the current default, kept here to be restored.
    const QLocale saved;
    // Italian writes a decimal comma, so a parser that followed the default locale would accept
    // "-0,5" and refuse "-0.5", the reverse of what is expected below.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const ParsedRenderOptions point = ParseRenderOptions(argumentsOf({"--cx", "-0.5", "--cy", "0.25"}));
    const ParsedRenderOptions comma = ParseRenderOptions(argumentsOf({"--cx", "-0,5", "--cy", "0,25"}));
    // Restored before the first ASSERT, because a failing one returns at once and would leave the
    // Italian locale to the tests that follow.
    QLocale::setDefault(saved);
    ASSERT_TRUE(point.error.isEmpty()) << point.error.toStdString();
    ASSERT_TRUE(point.options.typedC.has_value());
    EXPECT_EQ(point.options.typedC->Cx, -0.5);
    EXPECT_EQ(point.options.typedC->Cy, 0.25);
    EXPECT_FALSE(comma.error.isEmpty());
}

TEST(RenderOptionsTest, ParametersAsTheWindowWouldHoldThem)
{
    struct Case {
        std::initializer_list<const char*> arguments;
        // The locale handed to RenderParameters, not the default one. Italian and German use a
        // decimal comma, so a preset written as text in one locale and read in another would not
        // come back as expected.
        const char* locale;
        double Cx;
        double Cy;
        // Follows the quality: 0.3 for high, which is also the default, and 0.6 for low.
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
        const QStringList arguments = argumentsOf(c.arguments);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString() + " in " + c.locale);
        const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
        ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        const FractalParameters parameters = RenderParameters(parsed.options, QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(parameters.Cx, c.Cx);
        EXPECT_EQ(parameters.Cy, c.Cy);
        EXPECT_EQ(parameters.GridStep, c.gridStep);
    }
}
}
