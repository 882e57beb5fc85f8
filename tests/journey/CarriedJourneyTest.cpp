#include "journey/JourneyFile.h"
#include "recipe/PictureRecipe.h"
#include "surface/BasePictures.h"
#include "files/FileFailure.h"
#include "files/PictureFile.h"
#include "journey/CarriedJourney.h"
#include "journey/JourneyExport.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A small picture that carries the recipe, as the folder's scene.png.
QString labelledScene(const QTemporaryDir& folder, const SceneRecipe& recipe)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    LabelPicture(picture, recipe);
    const QString path = folder.filePath(QStringLiteral("scene.png"));
    EXPECT_TRUE(FailureText(SavePictureFile(path, picture, "png")).isEmpty());
    return path;
}

// Three frames at low quality, with numbers that only a shortest round trip keeps.
Journey smallJourney()
{
    Journey journey;
    journey.keyframes = {{-0.641, 0.347}, {-0.2, 0.7}, {0.1 + 0.2, -0.45}};
    journey.seconds = 0.6;
    journey.fps = 5;
    journey.quality = Quality::Low;
    journey.loop = true;
    return journey;
}

class CarriedJourneyTest : public testing::TestWithParam<const char*> {
protected:
    QTemporaryDir folder;
};

TEST_P(CarriedJourneyTest, VideoGivesBackItsJourney)
{
    const QString path = folder.filePath(QStringLiteral("trip.") + QLatin1String(GetParam()));
    const Journey journey = smallJourney();
    ASSERT_EQ(ExportJourneyVideo(journey, path, *VideoFormatFor(path), nullptr), QString());
    const std::optional<Journey> read = ReadCarriedJourney(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(JourneyJson(*read), JourneyJson(journey));
    // The one reader of journeys, for journey files and videos alike.
    const ParsedJourney opened = ReadJourneyOrVideo(path);
    EXPECT_EQ(opened.error, QString());
    EXPECT_EQ(JourneyJson(opened.journey), JourneyJson(journey));
    // The file still reads as what it is: its first frame for the picture formats.
    if (IsLosslessVideoFormat(*VideoFormatFor(path))) {
        EXPECT_FALSE(QImage(path).isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CarriedJourneyTest, testing::Values("mp4", "webm", "gif", "apng", "png", "webp"));

TEST(CarriedJourney, FilesWithoutJourneyGiveNone)
{
    QTemporaryDir folder;
    const QString labelled = labelledScene(folder, SceneRecipe{});
    const QString garbage = folder.filePath(QStringLiteral("garbage.mp4"));
    PutFile(garbage, QByteArray(4096, 'x'));
    for (const QString& path : {labelled, garbage, folder.filePath(QStringLiteral("missing.webm"))}) {
        EXPECT_FALSE(ReadCarriedJourney(path).has_value()) << path.toStdString();
    }
}

// A journey file or a video reads as its journey, checked for its use: work in progress, with no keyframe or one,
// opens to be worked on, and is refused with its reason for a drawing.
TEST(CarriedJourney, OneReaderForJourneyFilesAndVideos)
{
    QTemporaryDir folder;
    const auto put = [&folder](const char* name, const QByteArray& contents) {
        const QString path = folder.filePath(QLatin1String(name));
        PutFile(path, contents);
        return path;
    };
    const QString labelled = labelledScene(folder, SceneRecipe{});
    Journey one;
    one.keyframes = {{-0.2, 0.7}};
    one.fps = 12;
    Journey same;
    same.keyframes = {{-0.2, 0.7}, {-0.2, 0.7}};

    struct Case {
        QString path;
        const char* drawing; // the error for a drawing; nullptr: it reads
        const char* inProgress; // the error as work in progress; nullptr: it reads
    };
    const Case cases[] = {
        {put("trip.json", JourneyJson(smallJourney())), nullptr, nullptr},
        {put("spaced.json", "\n  " + JourneyJson(smallJourney())), nullptr, nullptr},
        {put("one.json", JourneyJson(one)), "a journey needs two or more keyframes, not 1", nullptr},
        {put("none.json", R"({"keyframes": [], "seconds": 4})"), "a journey needs two or more keyframes, not 0",
         nullptr},
        {put("same.json", JourneyJson(same)), "the keyframes are all the same c: the path has no length", nullptr},
        {put("fast.json", R"({"keyframes": [], "fps": 500})"), "two or more keyframes", "fps 500"},
        {put("typo.json", R"({"keyframes": [], "fsp": 5})"), "unknown key 'fsp'", "unknown key 'fsp'"},
        {put("text.json", "keyframes"), "not a JSON document", "not a JSON document"},
        {put("empty.json", ""), "not a JSON document", "not a JSON document"},
        {put("garbage.mp4", QByteArray(4096, 'x')), "carries no journey", "carries no journey"},
        {labelled, "carries no journey", "carries no journey"},
        {folder.filePath(QStringLiteral("missing.webm")), "cannot read: ", "cannot read: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        for (const JourneyUse use : {JourneyUse::Drawing, JourneyUse::WorkInProgress}) {
            const char* expected = use == JourneyUse::Drawing ? c.drawing : c.inProgress;
            const ParsedJourney read = ReadJourneyOrVideo(c.path, use);
            if (expected == nullptr) {
                EXPECT_EQ(read.error, QString());
            } else {
                EXPECT_TRUE(read.error.contains(QLatin1String(expected))) << read.error.toStdString();
            }
        }
    }
    const ParsedJourney opened = ReadJourneyOrVideo(folder.filePath(QStringLiteral("one.json")), JourneyUse::WorkInProgress);
    EXPECT_EQ(JourneyJson(opened.journey), JourneyJson(one));
}

// A journey file is told apart from a picture or a video by its first bytes, whatever its name, and is not read as
// a picture.
TEST(CarriedContentTest, AJourneyFileIsToldByItsFirstBytes)
{
    QTemporaryDir folder;
    const auto put = [&folder](const char* name, const QByteArray& contents) {
        const QString path = folder.filePath(QLatin1String(name));
        PutFile(path, contents);
        return path;
    };
    const QString labelled = labelledScene(folder, SceneRecipe{-0.2, 0.7, Quality::Low, 1, std::nullopt, QString()});
    struct Case {
        QString path;
        bool journeyFile;
        bool scene; // the picture's parameter text read
    };
    const Case cases[] = {
        {put("trip.iceberg.json", JourneyJson(smallJourney())), true, false},
        {put("spaced.json", "\r\n\t  " + JourneyJson(smallJourney())), true, false},
        {put("named.png", R"({"keyframes": []})"), true, false},
        {put("list.json", "[1, 2]"), true, false},
        {put("empty.json", ""), false, false},
        {put("notes.png", "iceberg:cx=-0.2;cy=0.7\n"), false, false},
        {labelled, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const CarriedContent content = ReadCarriedContent(c.path);
        EXPECT_EQ(content.journeyFile, c.journeyFile);
        EXPECT_FALSE(content.journey.has_value());
        EXPECT_EQ(content.picture.text.startsWith(QLatin1String("iceberg:")), c.scene);
        EXPECT_EQ(content.picture.problem.isEmpty(), c.journeyFile || c.scene) << content.picture.problem.toStdString();
    }
}

// What the window opens is read only from a regular file: a fifo, a device or a folder is refused at once, where
// opening a fifo would wait for a writer for good.
TEST(CarriedContentTest, OnlyARegularFileIsRead)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString linked = folder.filePath(QStringLiteral("linked.mp4"));
    ASSERT_TRUE(QFile::link(fifo, linked));
    struct Case {
        QString path;
        FileFailure failure;
    };
    const Case cases[] = {
        {fifo, FileFailure::of(FileFailure::Cause::NotARegularFile)},
        {linked, FileFailure::of(FileFailure::Cause::NotARegularFile)},
        {QStringLiteral("/dev/zero"), FileFailure::of(FileFailure::Cause::NotARegularFile)},
        {folder.path(), FileFailure::system(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        auto read = std::async(std::launch::async, [&c] { return ReadCarriedContent(c.path); });
        if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "still reading";
            // A writer that comes and goes lets a reader waiting at the fifo go on.
            const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            ::close(writer);
        }
        const CarriedContent content = read.get();
        EXPECT_FALSE(content.journey.has_value());
        EXPECT_EQ(content.picture.failure.cause, c.failure.cause);
        EXPECT_EQ(content.picture.failure.systemError, c.failure.systemError);
        EXPECT_EQ(content.picture.problem, FailureText(c.failure));
    }
}
}
