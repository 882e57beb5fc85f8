#include "window/DrawingScale.h"
#include "window/WindowCommandLine.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

// The scale the window draws at: the screen's ratio rounded up, unless ICEBERG_SCALE or --scale holds it.
namespace {
TEST(DrawingScaleTest, TheScreensRatioRoundedUp)
{
    SetForcedDrawingScale(std::nullopt);
    const struct {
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
    } environment[] = {{"1", 1}, {"2", 2}, {"0", std::nullopt}, {"17", std::nullopt}, {"one", std::nullopt}};
    for (const auto& c : environment) {
        qputenv("ICEBERG_SCALE", c.value);
        EXPECT_EQ(DrawingScaleFromEnvironment(), c.scale) << "ICEBERG_SCALE=" << c.value;
    }
    qunsetenv("ICEBERG_SCALE");
    EXPECT_EQ(DrawingScaleFromEnvironment(), std::nullopt);

    // A --scale that does not read is refused with the usual two lines, as an unknown option is.
    const struct {
        QStringList arguments;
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
}
}
