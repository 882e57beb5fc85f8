/*
 * Runs the iceberg-render program in a temporary folder and checks its exit status, its two output
 * streams and the files it leaves there. For tests of picture content, the test process draws the
 * same parameters itself and compares pixels, so both sides must start from the same point of the
 * random sequence. The fixture owns the folder; its helpers start the program there, look files up
 * there and hold the shared checks for a failed run. Loops over cases share one folder, so files
 * of an earlier case must be removed or named apart. One test uses no program at all and compares
 * in-process drawings with each other.
 */
#include "render/RenderCommand.h"
#include "render/RenderOptions.h"
#include "surface/UniformRandom.h"
#include "support/ProgramRun.h"
#include "fractal/ScenePictures.h"
#include "fractal/VariationGrid.h"
#include "recipe/PictureRecipe.h"
#include "surface/BasePictures.h"
#include "support/Arguments.h"
#include "support/StartWithBytes.h"
#include "support/TextPrinting.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// The macro has to expand to a string literal, since the path is joined to it at compile time.
const QString Program = QStringLiteral(ICEBERG_BINARY_DIR "/iceberg-render");

// googletest builds a new fixture for each test, so every test starts with an empty folder, while
// the cases inside one test see what earlier cases left.
class IcebergRenderTest : public testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so a program that was not built is
    // reported as such and not as a series of failed runs.
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(Program).isExecutable()) << Program.toStdString();
        ASSERT_TRUE(folder.isValid());
    }

    // The folder handed over is the one path() resolves against, so a bare name such as "a.png"
    // means the same file to the program and to the checks.
    ProgramRun run(const QStringList& arguments) { return RunProgram(Program, arguments, folder.path()); }

    QString path(const QString& name) const { return folder.filePath(name); }

    // Lists plain files directly in the folder, hidden ones included, so a leftover temporary file
    // shows up. Subfolders are neither listed nor entered, which lets tests keep inputs in one
    // without upsetting expectFailure(). The order is by name, so lists compared with the result
    // must be sorted too.
    QStringList filesLeft() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // A file that is missing or cannot be opened gives the same empty array as an empty file. Two
    // missing files therefore compare equal, and a caller has to check for content separately.
    QByteArray contents(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A failure as the program reports it: status 2, one line of reason naming the argument, for a usage error
    // one of advice, nothing on standard output and no file left.
    void expectFailure(const ProgramRun& result, const char* named, bool usage) const
    {
        EXPECT_EQ(result.exitCode, 2);
        const QString firstLine = result.err.section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(firstLine.startsWith(QLatin1String("iceberg-render: "))) << result.err.toStdString();
        EXPECT_TRUE(firstLine.contains(QString::fromUtf8(named))) << result.err.toStdString();
        // Everything after the first line break must match exactly: "reason\n" leaves an empty
        // string, and "reason\nTry ...\n" leaves the advice with its own line break. A second line
        // of reason fails in both cases.
        EXPECT_EQ(result.err.section(QLatin1Char('\n'), 1),
                  usage ? QStringLiteral("Try 'iceberg-render --help'.\n") : QString())
            << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        // This holds only if the test itself put no plain file directly in the folder beforehand.
        EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(QLatin1Char(' ')).toStdString();
    }
    void expectUsageFailure(const ProgramRun& result, const char* named) const { expectFailure(result, named, true); }

    // Deletes the folder and what is in it when the fixture is destroyed at the end of the test.
    QTemporaryDir folder;
};

// Exactly the pictures named: none named is a usage error.
TEST_F(IcebergRenderTest, ItWritesThePicturesNamedAndNoOther)
{
    // The files are given in name order, as filesLeft() returns them, whatever the order of the
    // options. In the third case the preview is asked for first, yet a.png, the scene, is the
    // first file and the one whose size is checked.
    struct Case {
        std::initializer_list<const char*> arguments;
        QStringList files;
        QSize size; // of the first file
    };
    const Case cases[] = {
        {{"--scene", "a.png"}, {QStringLiteral("a.png")}, QSize(613, 445)},
        {{"--preview", "b.png"}, {QStringLiteral("b.png")}, QSize(149, 149)},
        {{"--preview", "b.png", "--scene", "a.png"},
         {QStringLiteral("a.png"), QStringLiteral("b.png")},
         QSize(613, 445)},
    };
    for (const Case& c : cases) {
        const QStringList arguments = ArgumentsOf(c.arguments);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        EXPECT_EQ(filesLeft(), c.files);
        // Naming the format keeps Qt from accepting another one, and a file that does not load
        // gives a null image whose size matches no case.
        EXPECT_EQ(QImage(path(c.files.constFirst()), "PNG").size(), c.size);
        for (const QString& name : c.files) {
            // The next case compares the whole listing, and the usage checks after the loop expect
            // an empty folder.
            QFile::remove(path(name));
        }
    }
    expectUsageFailure(run({}), "no picture named");
    // Choosing what to draw and how does not count as asking for a picture.
    expectUsageFailure(run(ArgumentsOf({"--preset", "2", "--quality", "low"})), "no picture named");
}

TEST_F(IcebergRenderTest, HelpAndVersionPrintAndWriteNothing)
{
    // Only the start of the output is compared, so the rest of the help text and the later parts
    // of the version number can change without breaking this.
    struct Case {
        std::initializer_list<const char*> arguments;
        const char* start;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: iceberg-render"},
        {{"--version"}, "iceberg-render 1."},
    };
    for (const Case& c : cases) {
        const QStringList arguments = ArgumentsOf(c.arguments);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.out.startsWith(QLatin1String(c.start))) << result.out.toStdString();
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        EXPECT_TRUE(filesLeft().isEmpty());
    }
}

// The suffix chooses the format; '-' sends PNG to standard output and nothing else goes there.
TEST_F(IcebergRenderTest, FormatsFollowTheSuffixAndDashIsStandardOutput)
{
    // One option is written with an equals sign and one with a separate value, so both spellings
    // are covered. The same list goes to the program and to the parser here, which keeps the
    // expected pictures tied to the run.
    const QStringList arguments = ArgumentsOf({"--preset=2", "--quality", "low"});
    const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
    ASSERT_TRUE(parsed.error.isEmpty());
    // The random sequence is state of the whole process, and anything drawn earlier in this one
    // would have moved it on. It must be restarted before drawing, or the expected scene starts
    // elsewhere than the program's.
    RestartUniformRandom();
    const RenderedPictures expected = *RenderPictures(RenderParameters(parsed.options));

    const ProgramRun toFiles = run(arguments + ArgumentsOf({"--scene=scene.bmp", "--preview", "preview.JPG"}));
    ASSERT_EQ(toFiles.exitCode, 0) << toFiles.err.toStdString();
    // The first bytes show the real format, which a correct file name alone would not. The
    // upper-case JPG suffix has to be recognised as well.
    EXPECT_TRUE(contents(QStringLiteral("scene.bmp")).startsWith("BM"));
    EXPECT_TRUE(contents(QStringLiteral("preview.JPG")).startsWith("\xFF\xD8\xFF"));
    // QImage equality also requires equal pixel formats, and a loaded file may come back in
    // another one than the drawing, so both sides are converted first.
    EXPECT_EQ(QImage(path(QStringLiteral("scene.bmp"))).convertToFormat(QImage::Format_RGB32),
              expected.scene.convertToFormat(QImage::Format_RGB32));
    // JPEG is lossy, so the pixels cannot be expected to match and only the size is compared.
    EXPECT_EQ(QImage(path(QStringLiteral("preview.JPG"))).size(), QSize(149, 149));

    // ProgramRun holds its output as text, which would not keep a binary picture intact, so the
    // process is run directly and its raw bytes are read.
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(Program, arguments + ArgumentsOf({"--scene", "-", "--preview", "p.png"}));
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray png = process.readAllStandardOutput();
    // The hex escape ends at the P, which is no hex digit, and the signature has no zero byte, so
    // a plain C string can hold all of it.
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1A\n"));
    EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32),
              expected.scene.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QImage(path(QStringLiteral("p.png")), "PNG").convertToFormat(QImage::Format_RGB32),
              expected.preview.convertToFormat(QImage::Format_RGB32));
    // The dash must not be taken as the name of a file to create as well.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("-"))));
}

// Compares the raw bytes and not the decoded pixels, so anything that differs between runs, a time
// stamp in the file for instance, fails here.
TEST_F(IcebergRenderTest, TwoRunsGiveByteIdenticalFiles)
{
    for (const auto& arguments :
         {ArgumentsOf({"--preset", "2"}), ArgumentsOf({"--cx", "-0.75", "--cy", "0.1", "--quality", "low"})}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        ASSERT_EQ(run(arguments + ArgumentsOf({"--scene", "a.png", "--preview", "b.png"})).exitCode, 0);
        ASSERT_EQ(run(arguments + ArgumentsOf({"--scene", "c.png", "--preview", "d.png"})).exitCode, 0);
        // contents() gives an empty array for a missing file, so without this check two absent
        // scenes would pass as identical.
        EXPECT_FALSE(contents(QStringLiteral("a.png")).isEmpty());
        EXPECT_EQ(contents(QStringLiteral("a.png")), contents(QStringLiteral("c.png")));
        EXPECT_EQ(contents(QStringLiteral("b.png")), contents(QStringLiteral("d.png")));
    }
}

// The picture in the file must be the one the library draws from the same arguments, for presets
// and for a point given by its coordinates.
TEST_F(IcebergRenderTest, OutputEqualsARenderingInProcess)
{
    struct Case {
        std::initializer_list<const char*> arguments;
    };
    const Case cases[] = {
        {{"--preset", "1"}},
        {{"--preset", "4", "--quality", "low"}},
        {{"--cx", "-0.123456789", "--cy", "0.75"}},
    };
    for (const Case& c : cases) {
        const QStringList arguments = ArgumentsOf(c.arguments);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        ASSERT_EQ(run(arguments + ArgumentsOf({"--scene", "scene.png", "--preview", "preview.png"})).exitCode, 0);

        // The arguments are parsed without --scene and --preview. The parser is expected to take
        // such a list without an error, though the program refuses to run when no picture is
        // named.
        const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
        ASSERT_TRUE(parsed.error.isEmpty());
        RestartUniformRandom(); // as in a new process
        const RenderedPictures expected = *RenderPictures(RenderParameters(parsed.options));

        // A file that cannot be read as PNG gives a null image, which then differs from the
        // expected one.
        const QImage scene = QImage(path(QStringLiteral("scene.png")), "PNG").convertToFormat(QImage::Format_RGB32);
        const QImage preview = QImage(path(QStringLiteral("preview.png")), "PNG").convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(scene, expected.scene.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(preview, expected.preview.convertToFormat(QImage::Format_RGB32));
    }
}

// The program draws only the pictures it writes: one drawn alone is the one drawn beside the other, text and all.
TEST(RenderPicturesTest, APictureDrawnAloneIsTheOneDrawnWithTheOther)
{
    const ParsedRenderOptions parsed = ParseRenderOptions(ArgumentsOf({"--preset=4", "--quality=low"}));
    ASSERT_TRUE(parsed.error.isEmpty());
    const FractalParameters parameters = RenderParameters(parsed.options);
    // The sequence is passed explicitly, so the three drawings start from the same point without
    // restarting the process-wide one between them.
    constexpr std::uint64_t Sequence = 12345;
    const std::optional<RenderedPictures> both
        = RenderPictures(parameters, 1, Sequence, nullptr, {}, PicturesWanted::Both);
    const std::optional<RenderedPictures> scene
        = RenderPictures(parameters, 1, Sequence, nullptr, {}, PicturesWanted::Scene);
    const std::optional<RenderedPictures> preview
        = RenderPictures(parameters, 1, Sequence, nullptr, {}, PicturesWanted::Preview);
    ASSERT_TRUE(both && scene && preview);
    // Two null images compare equal, so the comparisons below mean something only once both
    // pictures are known to exist.
    ASSERT_FALSE(both->scene.isNull() || both->preview.isNull());
    EXPECT_EQ(scene->scene, both->scene);
    // QImage equality looks at the pixels and ignores embedded texts, so these are compared on
    // their own.
    EXPECT_EQ(scene->scene.text(), both->scene.text());
    // A picture that was not asked for stays null and is not drawn and then ignored.
    EXPECT_TRUE(scene->preview.isNull());
    EXPECT_EQ(preview->preview, both->preview);
    EXPECT_EQ(preview->preview.text(), both->preview.text());
    EXPECT_TRUE(preview->scene.isNull());
}

// Which arguments are bad is the option table's to say; here, that the program reports one as it should.
TEST_F(IcebergRenderTest, BadArgumentsExitWithTwoAndLeaveNoFile)
{
    // The named option must appear in the first line of the error output. The cases are a preset
    // number that is not accepted, a coordinate that is not a finite number and a suffix that is
    // not accepted for output.
    struct Case {
        std::initializer_list<const char*> arguments;
        const char* named;
    };
    const Case cases[] = {
        {{"--preset", "6", "--scene", "s.png"}, "--preset"},
        {{"--cx", "nan", "--cy", "0", "--scene", "s.png"}, "--cx"},
        {{"--scene", "s.ico"}, "--scene"},
    };
    for (const Case& c : cases) {
        const QStringList arguments = ArgumentsOf(c.arguments);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        expectUsageFailure(run(arguments), c.named);
    }
}

// Not a usage error: one line, no advice.
TEST_F(IcebergRenderTest, AFileThatCannotBeWrittenLeavesNeitherFile)
{
    // This folder has two uses: it is a path that cannot be written as a file, and in the last two
    // cases it is also where the other picture would go.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("out.png")));
    struct Case {
        const char* name;
        std::initializer_list<const char*> arguments;
        const char* named;
    };
    // In each case one picture has a path that can be written and the other has not, with both
    // options taking the failing part. The good picture must not be left behind, whichever of the
    // two fails.
    const Case cases[] = {
        {"scene in a missing folder", {"--scene", "missing/scene.png", "--preview", "preview.png"}, "--scene"},
        {"preview in a missing folder", {"--scene", "scene.png", "--preview", "missing/preview.png"}, "--preview"},
        {"scene path is a folder", {"--scene", "out.png", "--preview", "out.png/preview.png"}, "--scene"},
        {"preview path is a folder", {"--scene", "out.png/scene.png", "--preview", "out.png"}, "--preview"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFailure(run(ArgumentsOf(c.arguments)), c.named, false);
        // filesLeft() does not look into subfolders, so the picture that was to go inside out.png
        // is checked for here.
        EXPECT_TRUE(QDir(path(QStringLiteral("out.png"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// Exiv2 comes in a module found beside the program: a copy of the program without it still writes PNG, and refuses a
// WebP, whose texts need it, with one line and no file, instead of writing the file without them.
TEST_F(IcebergRenderTest, WithoutItsXmpModuleAWebpIsRefusedAndAPngStillWritten)
{
    // The copy sits in a subfolder, where nothing else is beside it and where filesLeft() does not
    // count it as a file left behind.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("alone")));
    const QString copy = path(QStringLiteral("alone/iceberg-render"));
    ASSERT_TRUE(QFile::copy(Program, copy));
    // run() always starts the built program, so the copy is started directly, still with the
    // test's folder as its working directory. The refused WebP comes first because expectFailure()
    // needs a folder without files, and the PNG run leaves one.
    const ProgramRun webp = RunProgram(copy, {QStringLiteral("--scene"), QStringLiteral("scene.webp")}, folder.path());
    expectFailure(webp, "--scene", false);
    EXPECT_TRUE(webp.err.contains(QLatin1String("XMP"))) << webp.err.toStdString();
    const ProgramRun png = RunProgram(copy, {QStringLiteral("--scene"), QStringLiteral("scene.png")}, folder.path());
    EXPECT_EQ(png.exitCode, 0) << png.err.toStdString();
    EXPECT_FALSE(QImage(path(QStringLiteral("scene.png"))).isNull());
}

// An old file longer than the new picture has to vanish completely. A PNG reader stops at the end
// of the picture, so old bytes left behind it would not spoil the image; only the size check at
// the end reveals them.
TEST_F(IcebergRenderTest, ExistingFilesAreReplacedWhole)
{
    QFile old(path(QStringLiteral("scene.png")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(1'000'000, 'x'));
    old.close();
    ASSERT_EQ(run(ArgumentsOf({"--preset", "3", "--scene", "scene.png"})).exitCode, 0);
    const QImage scene(path(QStringLiteral("scene.png")), "PNG");
    EXPECT_EQ(scene.size(), QSize(613, 445));
    EXPECT_LT(QFileInfo(path(QStringLiteral("scene.png"))).size(), 1'000'000);
}
}

// --variations: the scenes of c and around it, each the scene of its c from the same start, on one contact sheet
// in the scene's file and each in a file of the folder with its parameter text.
TEST_F(IcebergRenderTest, VariationsAreTheScenesAroundCOnASheetAndInTheFolder)
{
    // The sheet has three columns in both cases. Nine scenes fill three rows, and five need two
    // rows with one of the six places left over.
    struct Case {
        int count;
        QSize sheet;
    };
    const Case cases[] = {
        {9, QSize(3 * SceneWidth, 3 * SceneHeight)},
        {5, QSize(3 * SceneWidth, 2 * SceneHeight)},
    };
    const ParameterPoint centre{-0.75, 0.1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Both cases write into the same temporary folder, so the count in the names keeps their
        // sheets and folders apart.
        const QString folderName = QStringLiteral("scenes%1").arg(c.count);
        const ProgramRun result = run({QStringLiteral("--cx=-0.75"), QStringLiteral("--cy=0.1"),
                                       QStringLiteral("--sequence=40"), QStringLiteral("--radius=0.02"),
                                       QStringLiteral("--variations=%1").arg(c.count),
                                       QStringLiteral("--scene=sheet%1.png").arg(c.count),
                                       QStringLiteral("--scene-dir=") + folderName});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QImage sheet(path(QStringLiteral("sheet%1.png").arg(c.count)));
        ASSERT_EQ(sheet.size(), c.sheet);
        const std::vector<ParameterPoint> points = VariationRing(centre, 0.02, c.count);
        ASSERT_EQ(int(points.size()), c.count);
        // Taken from the expected sheet, three in both cases, and used below to find each tile.
        const int columns = c.sheet.width() / SceneWidth;
        for (int index = 0; index < c.count; ++index) {
            SCOPED_TRACE(index);
            // Nine are the window's gallery, its centre in the middle; any other count begins with it.
            if (index != (c.count == VariationCount ? VariationCentre : 0)) {
                // The other points lie on a circle around c with the radius given to the program.
                // The tolerance leaves room for rounding in the coordinates.
                EXPECT_NEAR(std::hypot(points[std::size_t(index)].Cx - centre.Cx, points[std::size_t(index)].Cy - centre.Cy),
                            0.02, 1e-12);
            }
            // The run names no quality, so it is expected to draw with the high one.
            const FractalParameters parameters{points[std::size_t(index)].Cx, points[std::size_t(index)].Cy,
                                               HighQualityStep};
            // A new sequence is made for every tile: each scene starts after 40 and does not go on
            // where the one before it stopped.
            const QImage expected
                = DrawScenePicture(parameters, 1, UniformRandomSequence::after(40))->convertToFormat(QImage::Format_RGB32);
            // Tiles run row by row from the top left. With three columns, index 4 is in column 4 %
            // 3 = 1 and row 4 / 3 = 1, so its corner is at (SceneWidth, SceneHeight).
            const QImage tile = sheet.copy((index % columns) * SceneWidth, (index / columns) * SceneHeight, SceneWidth,
                                           SceneHeight)
                                    .convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(tile == expected);
            // The file numbers start at 1 while the index starts at 0, so the first tile is
            // variation-1.png.
            const QString file = folderName + QStringLiteral("/variation-%1.png").arg(index + 1);
            const PictureRecipe read = ReadRecipeFromTextOrFile(path(file));
            ASSERT_TRUE(read.recipe.has_value()) << file.toStdString();
            EXPECT_EQ(read.recipe->Cx, parameters.Cx);
            EXPECT_EQ(read.recipe->Cy, parameters.Cy);
            EXPECT_EQ(read.recipe->Sequence.value_or(0), 40u);
            EXPECT_TRUE(QImage(path(file)).convertToFormat(QImage::Format_RGB32) == expected);
        }
    }
}

// --batch: the scene of each parameter text line, all at once, each in the folder under a name made of its parameter
// text and carrying it; blank lines and comments are skipped, and a scene asked for twice is written once. Run
// again, it keeps the scenes whose files read back whole with their texts and draws the others again.
namespace {
// A fatal failure ends only this function, not the test that called it, and needs the void return
// type. The file is closed on return, so a program started afterwards reads all of it.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}
}

TEST_F(IcebergRenderTest, ABatchDrawsEachLinesSceneAndGoesOnWhereItEnded)
{
    // Only the input folder is made here; "out" is left for the program to create.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("in")));
    // Four scene lines give three files: the last line adds sequence=0 to the first scene, which
    // means the same as leaving it out. The other lines bring leading spaces, a Windows line
    // ending, a version field and a last line without a line break.
    writeBytes(path(QStringLiteral("in/batch.txt")),
               "# favourites\n"
               "\n"
               "iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0\n"
               "  iceberg:cx=-0.2;cy=0.7;quality=low;scale=2;sequence=5\r\n"
               "iceberg:cx=0.285;cy=0.0105;quality=low;scale=1\n"
               "iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;sequence=0");
    struct Scene {
        const char* name;
        FractalParameters parameters;
        int scale;
        std::uint64_t sequence;
    };
    // The order is that of the file names, because the names are compared with a sorted listing.
    // The positions matter further down as well, where the first file is cut short, the second
    // replaced and the third kept. A sequence of 0 does not appear in a name.
    const Scene scenes[] = {
        {"cx=-0.2_cy=0.7_quality=low_scale=2_sequence=5.png", {-0.2, 0.7, GridStepOf(Quality::Low)}, 2, 5},
        {"cx=-0.641_cy=0.347_quality=high_scale=1.png", {-0.641, 0.347, HighQualityStep}, 1, 0},
        {"cx=0.285_cy=0.0105_quality=low_scale=1.png", {0.285, 0.0105, GridStepOf(Quality::Low)}, 1, 0},
    };
    const auto scenePath = [this](const Scene& scene) { return path(QStringLiteral("out/") + scene.name); };
    // Used after both runs, so a repaired folder has to meet the same conditions as a new one. The
    // listing includes hidden files and must match exactly, so nothing else may be left in it.
    const auto expectScenes = [&] {
        QStringList names;
        for (const Scene& scene : scenes) {
            names << QString::fromUtf8(scene.name);
        }
        EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
        for (const Scene& scene : scenes) {
            SCOPED_TRACE(scene.name);
            const QImage expected = RenderPictures(scene.parameters, scene.scale, scene.sequence, nullptr, {},
                                                   PicturesWanted::Scene)
                                        ->scene.convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(QImage(scenePath(scene)).convertToFormat(QImage::Format_RGB32) == expected);
            // The text is read back from the picture file itself, which shows that each file
            // carries what is needed to draw it again.
            const PictureRecipe read = ReadRecipeFromTextOrFile(scenePath(scene));
            ASSERT_TRUE(read.recipe.has_value());
            EXPECT_EQ(ParametersOf(*read.recipe).Cx, scene.parameters.Cx);
            EXPECT_EQ(ParametersOf(*read.recipe).Cy, scene.parameters.Cy);
            EXPECT_EQ(ParametersOf(*read.recipe).GridStep, scene.parameters.GridStep);
            EXPECT_EQ(read.recipe->Scale, scene.scale);
            EXPECT_EQ(read.recipe->Sequence.value_or(0), scene.sequence);
        }
    };
    const QStringList arguments{QStringLiteral("--batch=in/batch.txt"), QStringLiteral("--scene-dir=out")};
    const ProgramRun first = run(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.err, QString());
    EXPECT_EQ(first.out, QString());
    expectScenes();

    // One file cut short, one holding another scene's picture, one as it was written: only the first two are drawn
    // again.
    const QByteArray whole = contents(QStringLiteral("out/") + scenes[0].name);
    // Half of the bytes still begin like a proper PNG, so a look at the start of the file would
    // not find the damage.
    writeBytes(scenePath(scenes[0]), whole.left(whole.size() / 2));
    // QFile::copy does not overwrite, so the old file has to go first. The new one is a whole,
    // readable picture, and only its text shows that it belongs to another scene.
    ASSERT_TRUE(QFile::remove(scenePath(scenes[1])));
    ASSERT_TRUE(QFile::copy(scenePath(scenes[2]), scenePath(scenes[1])));
    // A file written again would get the present time, so this date survives only if the file is
    // left alone. Whole seconds read back equal even where times are stored coarsely.
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    {
        // Changing the time needs an open file, and this mode does not truncate it. The block
        // closes the file before the program runs again.
        QFile kept(scenePath(scenes[2]));
        ASSERT_TRUE(kept.open(QIODevice::ReadWrite) && kept.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    const ProgramRun again = run(arguments);
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    expectScenes();
    EXPECT_EQ(QFileInfo(scenePath(scenes[2])).lastModified().toUTC(), longAgo);
}

// A batch that cannot be drawn whole is refused before any scene is drawn: a bad line by its number, a file
// without any parameter text, and a name of the folder taken by something that is not a picture file.
TEST_F(IcebergRenderTest, ABadBatchIsRefusedBeforeAnySceneIsDrawn)
{
    // The batch file goes into a subfolder because expectFailure() wants no plain file directly in
    // the test's folder.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("in")));
    const struct {
        const char* text;
        const char* named;
    } cases[] = {
        {"iceberg:cx=-0.641;cy=0.347\nnot a parameter text\n", "line 2: "},
        {"iceberg:cx=-0.641;cy=0.347\n\n# a comment\niceberg:cx=1;cy=2;scale=99\n", "line 4: "},
        {"# nothing but comments\n\n", "no parameter text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeBytes(path(QStringLiteral("in/batch.txt")), c.text);
        expectUsageFailure(run({QStringLiteral("--batch=in/batch.txt"), QStringLiteral("--scene-dir=out")}),
                           c.named);
        // Not even the output folder may exist after a refusal.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out"))));
    }

    // A folder takes the name that the second scene's file would have.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("out/cx=0.285_cy=0.0105_quality=low_scale=1.png")));
    writeBytes(path(QStringLiteral("in/batch.txt")),
               "iceberg:cx=-0.641;cy=0.347;quality=low\niceberg:cx=0.285;cy=0.0105;quality=low\n");
    const ProgramRun taken = run({QStringLiteral("--batch=in/batch.txt"), QStringLiteral("--scene-dir=out")});
    expectFailure(taken, "out/cx=0.285_cy=0.0105_quality=low_scale=1.png", false);
    // The first line could have been drawn, so its absence shows that names are checked before any
    // drawing. The folder in the way is not listed, as only files are asked for.
    EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// --scene-dir is made with the folders above it under the bytes of its name, which need not be UTF-8; one that
// cannot be made is refused with its cause, before any variation is written.
TEST_F(IcebergRenderTest, TheVariationsFolderIsMadeUnderItsOwnBytes)
{
    const QByteArray base = QFile::encodeName(folder.path()) + '/';
    // Below a folder not there yet, with a byte that UTF-8 never has.
    const QByteArray odd = "new/sc\xff";
    QProcess process;
    process.setWorkingDirectory(folder.path());
    // run() takes its arguments as QString, which cannot carry a lone 0xFF byte reliably, so this
    // one is passed as raw bytes. No --scene is given: the folder alone is enough for variations.
    StartWithBytes(process, QFile::encodeName(Program), {"--variations=2", "--quality=low", "--scene-dir=" + odd});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    for (const char* name : {"variation-1.png", "variation-2.png"}) {
        const QByteArray file = base + odd + '/' + name;
        // The file is looked up by its exact bytes, without Qt's conversion of names, and lstat
        // does not follow links, so a symbolic link would not count as a regular file.
        struct stat status;
        EXPECT_TRUE(::lstat(file.constData(), &status) == 0 && S_ISREG(status.st_mode)) << name;
        // QTemporaryDir removes names as UTF-8, and could not remove these.
        ::unlink(file.constData());
    }
    ::rmdir((base + odd).constData());
    // rmdir removes only an empty folder, so the files had to be unlinked first.
    EXPECT_TRUE(QDir(path(QStringLiteral("new"))).isEmpty());

    // A plain file stands where a parent folder is needed, so the system refuses to create
    // anything below it.
    QFile plain(path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const ProgramRun refused = run({QStringLiteral("--variations=2"), QStringLiteral("--quality=low"),
                                    QStringLiteral("--scene-dir=plain/scenes")});
    // The checks are written out because expectFailure() would count the file "plain" as one left
    // behind. Comparing the whole error text also rules out a line of advice.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err.toStdString(),
              "iceberg-render: --scene-dir 'plain/scenes': the folder cannot be made: Not a directory\n");
}
