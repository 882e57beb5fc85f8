#include "files/FileNames.h"
#include "journey/JourneyExport.h"
#include "support/DecodedVideo.h"
#include "support/FolderSnapshot.h"
#include "surface/BasePictures.h"
#include "window/journey/JourneyDialog.h"
#include "window/journey/JourneyExportChooser.h"
#include "window/journey/JourneyExportJob.h"
#include "support/ShortTrip.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <vector>

// The export's choices: its format, "Fotogrammi (cartella)" among them, its sizes with what each costs, and the
// names an export is written under.
namespace {
Journey threeFrames()
{
    return ShortTrip(3, 5);
}

// A scene without ice of a tenth of a second, all of it work of its pixels, whose PNG takes a byte a pixel.
PosterEstimate tenthOfASecondScene()
{
    PosterEstimate estimate;
    estimate.pixelSeconds = 0.1 / (double(SceneWidth) * SceneHeight);
    estimate.bytesPerPixel = 1.0;
    return estimate;
}

}

TEST(JourneyExportTest, SizesAreOfferedWithTheirCostAndWithinWhatPlayersTake)
{
    const PosterEstimate estimate = tenthOfASecondScene();
    JourneyExportChooser chooser(threeFrames(), estimate);
    auto* format = chooser.findChild<QComboBox*>(QStringLiteral("ExportFormat"));
    auto* sizes = chooser.findChild<QListWidget*>(QStringLiteral("ExportSizes"));
    auto* note = chooser.findChild<QLabel*>(QStringLiteral("ExportNote"));
    ASSERT_NE(format, nullptr);
    ASSERT_NE(sizes, nullptr);
    ASSERT_NE(note, nullptr);

    struct Case {
        const char* format;
        std::vector<int> widths;
        bool limited; // H.264 and VP9 stop at what common players take, and say so
    };
    const Case cases[] = {
        {"MP4 (H.264)", {613, 1226, 2452}, true},
        {"WebM (VP9)", {613, 1226, 2452}, true},
        {"GIF", {613, 1226, 2452, 4904, 9808}, false},
        {"PNG animato", {613, 1226, 2452, 4904, 9808}, false},
        {"WebP animato", {613, 1226, 2452, 4904, 9808}, false},
        {"Fotogrammi (cartella)", {613, 1226, 2452, 4904, 9808}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const int index = format->findText(QString::fromUtf8(c.format));
        ASSERT_GE(index, 0);
        format->setCurrentIndex(index);
        ASSERT_EQ(sizes->count(), int(c.widths.size()));
        for (int row = 0; row < sizes->count(); ++row) {
            const int scale = c.widths[std::size_t(row)] / SceneWidth;
            const QString text = sizes->item(row)->text();
            EXPECT_TRUE(text.startsWith(QStringLiteral("%1 × %2 pixel — ").arg(SceneWidth * scale).arg(SceneHeight * scale)))
                << text.toStdString();
            // Three frames of scale³ tenths of a second; the file in B, kB or MB.
            const JourneyExportChoice choice{chooser.choice().format, scale, {}};
            EXPECT_TRUE(text.endsWith(EstimatedTime(JourneyExportSeconds(threeFrames(), estimate, choice)) + QStringLiteral(", ")
                                      + EstimatedSize(JourneyExportBytes(threeFrames(), estimate, choice))))
                << text.toStdString();
        }
        EXPECT_EQ(note->isVisibleTo(&chooser), c.limited);
        EXPECT_EQ(note->text().contains(QStringLiteral("4096 × 2304")), c.limited);
    }
    // The estimates grow as a poster's, here with the pixels; a folder of frames is the PNGs.
    const JourneyExportChoice frames{std::nullopt, 2, {}};
    EXPECT_DOUBLE_EQ(JourneyExportSeconds(threeFrames(), estimate, frames), 3 * 0.1 * 4);
    EXPECT_DOUBLE_EQ(JourneyExportBytes(threeFrames(), estimate, frames), 3.0 * SceneWidth * 2 * SceneHeight * 2);
    EXPECT_LT(JourneyExportBytes(threeFrames(), estimate, {VideoFormat::Mp4, 2, {}}),
              JourneyExportBytes(threeFrames(), estimate, {VideoFormat::Gif, 2, {}}));

    format->setCurrentIndex(format->findText(QStringLiteral("Fotogrammi (cartella)")));
    sizes->setCurrentRow(3);
    EXPECT_FALSE(chooser.choice().format.has_value());
    EXPECT_EQ(chooser.choice().scale, 8);
    // The size chosen stays where the new format offers it.
    format->setCurrentIndex(format->findText(QStringLiteral("GIF")));
    EXPECT_EQ(chooser.choice().format, VideoFormat::Gif);
    EXPECT_EQ(chooser.choice().scale, 8);
}

// A name whose suffix is no video format's is refused in one Italian line, and nothing is written; a folder that
// holds the first frames of the same journey goes on, and the end says where and how much was written.
TEST(JourneyExportTest, NamesAreAVideoOrAFolderAndAFolderOfTheJourneyGoesOn)
{
    QTemporaryDir folder;
    JourneyDialog dialog([] { return ParameterPoint{0.0, 0.0}; });
    dialog.setJourney(threeFrames());
    const FolderSnapshot empty = SnapshotOf(folder.path());
    EXPECT_EQ(dialog.exportTo(folder.filePath(QStringLiteral("x.avi")), 1),
              QStringLiteral("«x.avi»: «avi» non è un formato video (apng, gif, mp4, png, webp, webm), e una "
                             "cartella nuova di fotogrammi ha un nome senza suffisso"));
    EXPECT_EQ(Described(SnapshotOf(folder.path())), Described(empty));

    const QString frames = folder.filePath(QStringLiteral("frames"));
    ASSERT_EQ(ExportJourneyFrames(threeFrames(), frames, 0, 0, nullptr), QString());
    const QByteArray first = FileContents(frames + QStringLiteral("/frame-00000.png"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(dialog.exportTo(frames, 1).isEmpty());
    QSignalSpy ended(dialog.exportJob(), &JourneyExportJob::ended);
    ASSERT_TRUE(ended.wait(60000));
    ASSERT_TRUE(ended.first().at(0).toBool()) << ended.first().at(1).toString().toStdString();
    EXPECT_EQ(QDir(frames).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("frame-00000.png"), QStringLiteral("frame-00001.png"),
                           QStringLiteral("frame-00002.png"), QStringLiteral("journey.iceberg.json")}));
    EXPECT_EQ(FileContents(frames + QStringLiteral("/frame-00000.png")), first);
    EXPECT_TRUE(dialog.exportJob()->endText().startsWith(QStringLiteral("Salvati in %1 (3 fotogrammi, ").arg(frames)))
        << dialog.exportJob()->endText().toStdString();

    // Another journey's folder is refused, and stays as it was.
    Journey other = threeFrames();
    other.quality = Quality::High;
    const FolderSnapshot before = SnapshotOf(frames);
    JourneyExportJob job(other, frames, nullptr);
    QSignalSpy refused(&job, &JourneyExportJob::ended);
    job.start();
    ASSERT_TRUE(refused.wait(60000));
    EXPECT_FALSE(refused.first().at(0).toBool());
    EXPECT_TRUE(refused.first().at(1).toString().contains(QStringLiteral("quality: low in the folder, high in this run")))
        << refused.first().at(1).toString().toStdString();
    EXPECT_EQ(Described(SnapshotOf(frames)), Described(before));

    const QString video = folder.filePath(QStringLiteral("trip.webp"));
    dialog.setJourney(threeFrames());
    ASSERT_TRUE(dialog.exportTo(video, 1).isEmpty());
    QSignalSpy written(dialog.exportJob(), &JourneyExportJob::ended);
    ASSERT_TRUE(written.wait(60000));
    EXPECT_EQ(dialog.exportJob()->endText(),
              QStringLiteral("Salvato in %1 (%2)").arg(video, FileSizeText(QFileInfo(video).size())));
    EXPECT_TRUE(FileSizeText(1234567).contains(QStringLiteral("1,2 MB"))) << FileSizeText(1234567).toStdString();
}

// The end of a frames export tells the bytes of the journey's frames alone: not of names in the folder that look
// like frames to a pattern but are no frame's, nor of a frame's name past the journey's last frame.
TEST(JourneyExportTest, TheEndOfAFramesExportCountsTheJourneysFramesAlone)
{
    QTemporaryDir folder;
    const QString frames = folder.filePath(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkpath(frames));
    const QByteArray stray(100000, 'x');
    for (const char* name : {"frame-0000x.png", "FRAME-00001.PNG", "frame-00001.Png"}) {
        PutFile(frames + QLatin1Char('/') + QLatin1String(name), stray);
    }
    PutFile(folder.filePath(QStringLiteral("elsewhere.png")), stray);
    ASSERT_TRUE(
        QFile::link(folder.filePath(QStringLiteral("elsewhere.png")), frames + QStringLiteral("/frame-00007.png")));

    JourneyExportJob job(threeFrames(), frames, nullptr);
    QSignalSpy ended(&job, &JourneyExportJob::ended);
    job.start();
    ASSERT_TRUE(ended.wait(60000));
    ASSERT_TRUE(ended.first().at(0).toBool()) << ended.first().at(1).toString().toStdString();
    qint64 bytes = 0;
    for (int frame = 0; frame < 3; ++frame) {
        const QFileInfo written(frames + QStringLiteral("/frame-0000%1.png").arg(frame));
        ASSERT_TRUE(written.isFile());
        bytes += written.size();
    }
    EXPECT_EQ(job.endText().toStdString(),
              QStringLiteral("Salvati in %1 (3 fotogrammi, %2)").arg(frames, FileSizeText(bytes)).toStdString());
}

// A folder whose name is not UTF-8, kept by its bytes as the last journeys' folder, is where the export's chooser
// suggests the video and returns it: the end tells what was written under those bytes, not of a name decoded.
TEST(JourneyExportTest, TheEndOfAnExportUnderANameNotUtf8TellsWhatWasWritten)
{
    QTemporaryDir folder;
    const QString odd = FileNameFromBytes(QFile::encodeName(folder.path()) + "/viaggi\xff\xfe");
    ASSERT_EQ(MakeFolders(odd), 0);
    const auto sizeOf = [](const QString& path) {
        struct stat status;
        return ::stat(FileNameBytes(path).constData(), &status) == 0 ? qint64(status.st_size) : qint64(-1);
    };
    struct Case {
        const char* name;
        const char* told; // with the path and then the bytes written
        std::vector<QString> written;
    };
    const Case cases[] = {
        {"trip.webp", "Salvato in %1 (%2)", {QStringLiteral("trip.webp")}},
        {"frames",
         "Salvati in %1 (3 fotogrammi, %2)",
         {QStringLiteral("frames/frame-00000.png"), QStringLiteral("frames/frame-00001.png"),
          QStringLiteral("frames/frame-00002.png")}},
    };
    JourneyDialog dialog([] { return ParameterPoint{0.0, 0.0}; });
    dialog.setJourney(threeFrames());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = odd + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_EQ(dialog.exportTo(path, 1), QString());
        QSignalSpy ended(dialog.exportJob(), &JourneyExportJob::ended);
        ASSERT_TRUE(ended.wait(60000));
        ASSERT_TRUE(ended.first().at(0).toBool()) << ended.first().at(1).toString().toStdString();
        qint64 bytes = 0;
        for (const QString& name : c.written) {
            const qint64 size = sizeOf(odd + QLatin1Char('/') + name);
            ASSERT_GT(size, 0) << name.toStdString();
            bytes += size;
        }
        EXPECT_EQ(dialog.exportJob()->endText().toStdString(),
                  QString::fromLatin1(c.told).arg(path, FileSizeText(bytes)).toStdString());
    }
}

TEST(JourneyExportTest, TimeLeftIsToldOnceTheWorkDoneTellsIt)
{
    struct Case {
        double done;
        qint64 elapsed;
        const char* told;
    };
    const Case cases[] = {
        {0.5, 1000, ""}, // too soon
        {0.005, 60000, ""}, // too little done
        {0.5, 10000, "Tempo rimasto: circa 10 s"},
        {0.25, 60000, "Tempo rimasto: circa 3 min"},
        {1.0, 60000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        EXPECT_EQ(TimeLeftText(c.done, c.elapsed), QString::fromUtf8(c.told));
    }
    EXPECT_EQ(WithVideoSuffix(QStringLiteral("/a.b/trip"), VideoFormat::WebM), QStringLiteral("/a.b/trip.webm"));
    EXPECT_EQ(WithVideoSuffix(QStringLiteral("trip.gif"), VideoFormat::Mp4), QStringLiteral("trip.gif"));
}

// MP4 and WebM are written at the rate factor chosen, the slider opening at each format's default; WebP in lossy
// frames when asked. The defaults write the videos as they always were.
TEST(JourneyExportTest, QualityOfTheVideosIsChosen)
{
    const PosterEstimate estimate = tenthOfASecondScene();
    JourneyExportChooser chooser(threeFrames(), estimate);
    auto* format = chooser.findChild<QComboBox*>(QStringLiteral("ExportFormat"));
    auto* crf = chooser.findChild<QSlider*>(QStringLiteral("ExportCrf"));
    auto* lossy = chooser.findChild<QCheckBox*>(QStringLiteral("ExportLossyWebP"));
    ASSERT_NE(crf, nullptr);
    ASSERT_NE(lossy, nullptr);
    struct Case {
        const char* format;
        int crf; // -1: no rate factor
        bool lossyOffered;
    };
    const Case cases[] = {{"MP4 (H.264)", DefaultH264Crf, false}, {"WebM (VP9)", DefaultVp9Crf, false},
                          {"WebP animato", -1, true}, {"GIF", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        format->setCurrentIndex(format->findText(QString::fromUtf8(c.format)));
        EXPECT_EQ(crf->isVisibleTo(&chooser), c.crf >= 0);
        EXPECT_EQ(lossy->isVisibleTo(&chooser), c.lossyOffered);
        EXPECT_EQ(chooser.choice().encoding.crf, c.crf);
    }
    format->setCurrentIndex(format->findText(QStringLiteral("MP4 (H.264)")));
    const double atDefault = JourneyExportBytes(threeFrames(), estimate, chooser.choice());
    crf->setValue(30);
    EXPECT_EQ(chooser.choice().encoding.crf, 30);
    EXPECT_LT(JourneyExportBytes(threeFrames(), estimate, chooser.choice()), atDefault);
    format->setCurrentIndex(format->findText(QStringLiteral("WebP animato")));
    EXPECT_FALSE(chooser.choice().encoding.lossyWebP);
    lossy->setChecked(true);
    EXPECT_TRUE(chooser.choice().encoding.lossyWebP);

    QTemporaryDir folder;
    struct Written {
        const char* name;
        VideoEncoding encoding;
    };
    VideoEncoding coarse;
    coarse.crf = 40;
    VideoEncoding lossyWebP;
    lossyWebP.lossyWebP = true;
    const Written written[] = {{"fine.mp4", {}}, {"coarse.mp4", coarse}, {"fine.webm", {}}, {"coarse.webm", coarse},
                               {"lossless.webp", {}}, {"lossy.webp", lossyWebP}};
    for (const Written& w : written) {
        const QString path = folder.filePath(QLatin1String(w.name));
        ASSERT_EQ(ExportJourneyVideo(threeFrames(), path, *VideoFormatFor(path), nullptr, {}, nullptr, w.encoding),
                  QString());
    }
    const auto size = [&folder](const char* name) { return QFileInfo(folder.filePath(QLatin1String(name))).size(); };
    EXPECT_LT(size("coarse.mp4"), size("fine.mp4") / 2);
    EXPECT_LT(size("coarse.webm"), size("fine.webm") / 2);
    EXPECT_LT(size("lossy.webp"), size("lossless.webp") / 2);
    // Lossy frames after the first keep the unchanged pixels transparent: each is still a frame the decoder takes.
    const DecodedVideo decodedLossy = DecodeWebpAnimation(folder.filePath(QStringLiteral("lossy.webp")));
    EXPECT_EQ(decodedLossy.error, QString());
    EXPECT_EQ(decodedLossy.frames.size(), 3u);
}
