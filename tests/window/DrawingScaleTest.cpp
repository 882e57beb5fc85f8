/*
 * Checks how a drawing scale is derived from a screen ratio, and how one is read from the
 * environment or the arguments, without opening a window. The forced scale and ICEBERG_SCALE
 * belong to the whole process, so each test puts them back to unset when it is done with them.
 */
#include "window/DrawingScale.h"
#include "window/WindowCommandLine.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The scale the window draws at: the screen's ratio rounded up, unless ICEBERG_SCALE or --scale holds it.
namespace {
TEST(DrawingScaleTest, TheScreensRatioRoundedUp)
{
    // A forced scale outlasts the call that sets it and wins over the ratio, so one left by an
    // earlier test would answer for every row below.
    SetForcedDrawingScale(std::nullopt);
    const struct {
        // The result stays within 1 to 16: 0.5 gives 1 and 24.0 gives 16. A hair above a whole
        // number does not count as more, so 2.0000000001 gives 2, while 1.25 gives 2.
        qreal ratio;
        int scale;
    } cases[] = {
        {1.0, 1}, {1.25, 2}, {1.5, 2}, {1.75, 2}, {2.0, 2}, {2.0000000001, 2}, {2.5, 3}, {3.0, 3}, {0.5, 1}, {24.0, 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawingScaleFor(c.ratio), c.scale) << "ratio " << c.ratio;
    }
    SetForcedDrawingScale(1);
    EXPECT_EQ(DrawingScaleFor(2.0), 1);
    SetForcedDrawingScale(std::nullopt);
    EXPECT_EQ(DrawingScaleFor(2.0), 2);
}

TEST(DrawingScaleTest, ForcedByTheEnvironmentOrTheCommandLine)
{
    const struct {
        const char* value;
        std::optional<int> scale;
    } environment[] = {{"1", 1},
                       {"2", 2},
                       {"0", std::nullopt},
                       {"17", std::nullopt},
                       {"one", std::nullopt},
                       {" 3 ", 3},
                       {"+4", 4},
                       // decimal, as on the command line: not octal, not hexadecimal
                       {"010", 10},
                       {"0x2", std::nullopt}};
    for (const auto& c : environment) {
        // The variable is read anew at each call, so every row sees its own value.
        qputenv("ICEBERG_SCALE", c.value);
        EXPECT_EQ(DrawingScaleFromEnvironment(), c.scale) << "ICEBERG_SCALE=" << c.value;
    }
    // An absent variable gives the same as an unreadable one; unsetting it also keeps the last
    // row's "0x2" from later tests.
    qunsetenv("ICEBERG_SCALE");
    EXPECT_EQ(DrawingScaleFromEnvironment(), std::nullopt);

    // A --scale that does not read is refused with the usual two lines, as an unknown option is.
    const struct {
        QStringList arguments;
        // An empty scale alone does not tell an absent option from a bad one: no arguments and
        // "--scale 0" both give nullopt, and only the start differs. After "--" the option is
        // neither read nor refused.
        std::optional<int> scale;
        WindowStart start;
    } lines[] = {
        {{}, std::nullopt, WindowStart::OpenWindow},
        {{QStringLiteral("--scale"), QStringLiteral("1")}, 1, WindowStart::OpenWindow},
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--scale=3")}, 3, WindowStart::OpenWindow},
        {{QStringLiteral("--scale"), QStringLiteral("0")}, std::nullopt, WindowStart::RefuseArguments},
        {{QStringLiteral("--scale"), QStringLiteral("two")}, std::nullopt, WindowStart::RefuseArguments},
        {{QStringLiteral("--scale")}, std::nullopt, WindowStart::RefuseArguments},
        {{QStringLiteral("--"), QStringLiteral("--scale"), QStringLiteral("1")}, std::nullopt, WindowStart::OpenWindow},
    };
    for (const auto& c : lines) {
        EXPECT_EQ(WindowScaleArgument(c.arguments), c.scale) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(ReadWindowArguments(c.arguments), c.start) << c.arguments.join(QLatin1Char(' ')).toStdString();
    }

    // The refusal names the value as the renderer's does.
    const struct {
        QStringList arguments;
        const char* error;
    } refusals[] = {
        {{QStringLiteral("--scale"), QStringLiteral("17")}, "iceberg: --scale '17': not a whole number from 1 to 16"},
        {{QStringLiteral("--scale=0x2")}, "iceberg: --scale '0x2': not a whole number from 1 to 16"},
        {{QStringLiteral("--scale")}, "iceberg: --scale '': not a whole number from 1 to 16"},
    };
    for (const auto& c : refusals) {
        QString error;
        EXPECT_EQ(ReadWindowArguments(c.arguments, &error), WindowStart::RefuseArguments);
        // The whole text is compared, down to the last line break.
        EXPECT_EQ(error.toStdString(), std::string(c.error) + "\nTry 'iceberg --help'.\n");
    }
}
}
