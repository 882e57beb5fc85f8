#include "journey/JourneyFile.h"
#include "recipe/PictureRecipe.h"
#include "surface/BasePictures.h"
#include "files/FileFailure.h"
#include "files/PictureFile.h"
#include "journey/CarriedJourney.h"
#include "journey/JourneyExport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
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
    // The file still reads as what it is: its first frame for the picture formats.
    if (IsLosslessVideoFormat(*VideoFormatFor(path))) {
        EXPECT_FALSE(QImage(path).isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CarriedJourneyTest, testing::Values("mp4", "webm", "gif", "apng", "png", "webp"));

TEST(CarriedJourney, FilesWithoutJourneyGiveNone)
{
    QTemporaryDir folder;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    LabelPicture(picture, SceneRecipe{});
    const QString labelled = folder.filePath(QStringLiteral("scene.png"));
    ASSERT_TRUE(FailureText(SavePictureFile(labelled, picture, "png")).isEmpty());
    const QString garbage = folder.filePath(QStringLiteral("garbage.mp4"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    for (const QString& path : {labelled, garbage, folder.filePath(QStringLiteral("missing.webm"))}) {
        EXPECT_FALSE(ReadCarriedJourney(path).has_value()) << path.toStdString();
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
