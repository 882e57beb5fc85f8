/*
 * Checks that a recipe, given as text or read from a saved picture, supplies the render options
 * that the command line leaves out. Two tests call ParseRenderOptions directly, one on options
 * beside the recipe and one on sources that yield none. The last runs the built renderer twice in
 * one temporary folder: the first run saves the pictures, and the second takes one of them through
 * --from, so the runs must keep their order.
 */
#include "recipe/PictureRecipe.h"
#include "render/RenderOptions.h"
#include "support/Arguments.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {
const QString Program = QStringLiteral(ICEBERG_BINARY_DIR "/iceberg-render");
// Low quality and scale 3 differ from what the parser gives without options, high and 1, so a
// recipe that was ignored would show.
const char* const Recipe = "iceberg:cx=-0.123456789;cy=0.7;quality=low;scale=3;sequence=5;version=0.9";
}

// --from gives c, quality and scale; every option beside it wins over its part.
TEST(RenderFromTest, TheRecipeGivesWhatNoOptionGives)
{
    struct Case {
        std::initializer_list<const char*> arguments;
        bool typed;
        double Cx;
        double Cy;
        Quality quality;
        int scale;
        // Compared for untyped rows alone. In the last row --preset 4 replaces the recipe's c,
        // while its low quality and scale 3 stay.
        int preset = 1;
    };
    const Case cases[] = {
        {{"--from", Recipe}, true, -0.123456789, 0.7, Quality::Low, 3},
        {{"--from", Recipe, "--scale", "8"}, true, -0.123456789, 0.7, Quality::Low, 8},
        {{"--quality", "high", "--from", Recipe}, true, -0.123456789, 0.7, Quality::High, 3},
        {{"--from", Recipe, "--cx", "0.25"}, true, 0.25, 0.7, Quality::Low, 3},
        {{"--from", Recipe, "--cx", "0.25", "--cy", "-1"}, true, 0.25, -1.0, Quality::Low, 3},
        {{"--from", Recipe, "--preset", "4"}, false, 0, 0, Quality::Low, 3, 4},
    };
    for (const Case& c : cases) {
        const ParsedRenderOptions parsed = ParseRenderOptions(ArgumentsOf(c.arguments));
        SCOPED_TRACE(ArgumentsOf(c.arguments).join(QLatin1Char(' ')).toStdString());
        ASSERT_EQ(parsed.error.toStdString(), "");
        ASSERT_EQ(parsed.options.typedC.has_value(), c.typed);
        if (c.typed) {
            EXPECT_EQ(parsed.options.typedC->Cx, c.Cx);
            EXPECT_EQ(parsed.options.typedC->Cy, c.Cy);
        } else {
            EXPECT_EQ(parsed.options.preset, c.preset);
        }
        EXPECT_EQ(parsed.options.quality, c.quality);
        EXPECT_EQ(parsed.options.scale, c.scale);
    }
}

TEST(RenderFromTest, ASourceWithoutRecipeIsABadArgument)
{
    QTemporaryDir folder;
    const QString plain = folder.filePath(QStringLiteral("plain.png"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(plain));
    const QString missing = folder.filePath(QStringLiteral("missing.png"));
    // A picture without a recipe, a file that does not exist, a recipe whose cx is not a number,
    // and an empty source, whose error must still quote it and so starts with --from ''.
    for (const QString& source : {plain, missing, QStringLiteral("iceberg:cx=nan;cy=0"), QString()}) {
        const ParsedRenderOptions parsed = ParseRenderOptions({QStringLiteral("--from"), source});
        EXPECT_TRUE(parsed.error.startsWith(QLatin1String("--from '") + source + QLatin1Char('\'')))
            << parsed.error.toStdString();
    }
}

// The renderer's pictures carry their recipe, and a picture of it makes the same scene at another scale.
TEST(RenderFromTest, APosterFromASavedPicture)
{
    ASSERT_TRUE(QFileInfo(Program).isExecutable());
    QTemporaryDir folder;
    // The process works in the temporary folder, so the bare names in the arguments land there and
    // the second run finds the first one's saved.webp.
    const auto run = [&folder](const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(Program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    run(ArgumentsOf(
        {"--cx", "-0.7123456", "--cy", "0.25", "--quality", "low", "--scene", "saved.webp", "--preview", "p.jpg"}));
    for (const char* name : {"saved.webp", "p.jpg"}) {
        const PictureRecipe saved = ReadPictureRecipe(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(saved.recipe) << name << saved.problem.toStdString();
        EXPECT_EQ(saved.recipe->Cx, -0.7123456);
        EXPECT_EQ(saved.recipe->Cy, 0.25);
        EXPECT_EQ(saved.recipe->Quality, Quality::Low);
        EXPECT_EQ(saved.recipe->Scale, 1);
    }

    run(ArgumentsOf({"--from", "saved.webp", "--scale", "2", "--scene", "big.png", "--preview", "bigp.png"}));
    const PictureRecipe big = ReadPictureRecipe(folder.filePath(QStringLiteral("big.png")));
    ASSERT_TRUE(big.recipe);
    // Scale 2 from the command line replaces the saved 1, while c and quality come from the
    // picture. The version is copied from the recipe just read, so it matches itself and the test
    // does not depend on the program's version.
    EXPECT_EQ(*big.recipe, (SceneRecipe{-0.7123456, 0.25, Quality::Low, 2, std::nullopt, big.recipe->Version}));
    // 613 x 445 at scale 1 becomes 1226 x 890.
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("big.png"))).size(), QSize(613 * 2, 445 * 2));
}
