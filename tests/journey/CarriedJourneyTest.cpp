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

namespace {
// Three frames at low quality, with numbers that only a shortest round trip keeps.
Journey smallJourney()
{
    Journey journey;
    journey.keyframes = {{-0.641, 0.347}, {-0.2, 0.7}, {0.1 + 0.2, -0.45}};
    journey.seconds = 0.6;
    journey.fps = 5;
    journey.lowQuality = true;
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
}
