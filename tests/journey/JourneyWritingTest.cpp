#include "journey/JourneyExport.h"
#include "journey/JourneyFile.h"
#include "support/DecodedVideo.h"
#include "support/FolderSnapshot.h"
#include "video/VideoFile.h"
#include "support/ShortTrip.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// A journey's files written out: a stop at the very end of a video, a journey file over every kind of name, and
// what the frames of an animation store.
namespace {
Journey twoFrames()
{
    return ShortTrip(2, 10);
}

QByteArray Bytes(const QString& path)
{
    return QFile::encodeName(path);
}

bool Root()
{
    return ::geteuid() == 0;
}

struct StopCase {
    const char* suffix;
    bool joined; // from frames drawn before, else drawn as it goes
};

void PrintTo(const StopCase& c, std::ostream* stream)
{
    *stream << c.suffix << (c.joined ? ", joined" : ", drawn");
}

class AStopAtTheEnd : public testing::TestWithParam<StopCase> {
};
}

// The stop comes once the last frame is in the encoder: what the encoders held back is still to be written, and
// the commit after it. The old file stays, and the reason says so.
TEST_P(AStopAtTheEnd, KeepsTheOldVideo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString frames = folder.filePath(QStringLiteral("frames"));
    if (GetParam().joined) {
        ASSERT_EQ(ExportJourneyFrames(twoFrames(), frames, 0, 1, nullptr).toStdString(), "");
    }
    const QString path = folder.filePath(QStringLiteral("v.") + QLatin1String(GetParam().suffix));
    PutFile(path, "OLDV");
    const FolderSnapshot before = SnapshotOf(folder.path());
    std::atomic<bool> stop{false};
    const auto stopAtTheEnd = [&stop](double done) {
        if (done >= 1.0) {
            stop = true;
        }
    };
    const VideoFormat format = *VideoFormatFor(path);
    const QString reason = GetParam().joined ? JoinJourneyFrames(frames, FramesToJoinOf(frames), 10, path, format, &stop, stopAtTheEnd).reason
                                             : ExportJourneyVideo(twoFrames(), path, format, &stop, stopAtTheEnd);
    ASSERT_TRUE(stop.load());
    EXPECT_EQ(reason.toStdString(), "cannot write: stopped");
    EXPECT_EQ(Described(SnapshotOf(folder.path())), Described(before));
}

INSTANTIATE_TEST_SUITE_P(Formats, AStopAtTheEnd,
                         testing::Values(StopCase{"mp4", false}, StopCase{"webm", false}, StopCase{"gif", false},
                                         StopCase{"apng", false}, StopCase{"webp", false}, StopCase{"mp4", true},
                                         StopCase{"webm", true}, StopCase{"gif", true}, StopCase{"apng", true},
                                         StopCase{"webp", true}),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             return std::string(info.param.suffix) + (info.param.joined ? "Joined" : "Drawn");
                         });

// A frames folder that takes no new file, its journey's file already there, is told before the first frame is
// drawn: with the stop asked for from the start, the reason is the folder's, not the stop.
TEST(JourneyFramesWriting, AFolderThatTakesNoFileIsToldBeforeTheDrawing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString frames = folder.filePath(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkdir(frames));
    // Root writes anywhere but on a file system mounted read-only.
    const bool mounted = Root() && ::mount("tmpfs", Bytes(frames).constData(), "tmpfs", 0, "size=4m") == 0;
    if (Root() && !mounted) {
        GTEST_SKIP() << "no tmpfs of our own";
    }
    ASSERT_EQ(ExportJourneyFrames(twoFrames(), frames, 0, 0, nullptr).toStdString(), "");
    if (mounted) {
        ASSERT_EQ(::mount(nullptr, Bytes(frames).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
        ASSERT_TRUE(QFile::setPermissions(frames, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const FolderSnapshot before = SnapshotOf(folder.path());
    const std::atomic<bool> stop{true};
    const QString reason = ExportJourneyFrames(twoFrames(), frames, 0, 1, &stop);
    EXPECT_EQ(reason.toStdString(), std::string("cannot write frame-00001.png: ")
                                        + (mounted ? "Read-only file system" : "Permission denied"));
    EXPECT_EQ(Described(SnapshotOf(folder.path())), Described(before));
    if (mounted) {
        ::umount2(Bytes(frames).constData(), MNT_DETACH);
    } else {
        QFile::setPermissions(frames, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// A journey file goes where a picture would: through a link to a regular file or to a name not there yet, never
// over a device, a fifo or a loop of links.
TEST(JourneyFileWriting, OnlyARegularFileOrANewOneIsWritten)
{
    struct Case {
        const char* name;
        std::function<QString(const QDir&)> prepare; // why the case cannot be had here, or empty
        const char* reason; // "" when written
        const char* written; // where the journey goes, when written
    };
    const Case cases[] = {
        {"a device",
         [](const QDir& at) {
             if (!Root()) {
                 return QStringLiteral("mknod needs root");
             }
             EXPECT_EQ(::mknod(Bytes(at.filePath(QStringLiteral("trip.json"))).constData(), S_IFCHR | 0666,
                               makedev(1, 3)),
                       0);
             return QString();
         },
         "cannot write: not a regular file", nullptr},
        {"a fifo",
         [](const QDir& at) {
             EXPECT_EQ(::mkfifo(Bytes(at.filePath(QStringLiteral("trip.json"))).constData(), 0666), 0);
             return QString();
         },
         "cannot write: not a regular file", nullptr},
        {"a link to a device",
         [](const QDir& at) {
             // A device of the folder's own, as root: a writer that replaced what the link leads to would replace
             // /dev/null itself.
             const char* device = "/dev/null";
             if (Root()) {
                 EXPECT_EQ(::mknod(Bytes(at.filePath(QStringLiteral("null"))).constData(), S_IFCHR | 0666,
                                   makedev(1, 3)),
                           0);
                 device = "null";
             }
             EXPECT_EQ(::symlink(device, Bytes(at.filePath(QStringLiteral("trip.json"))).constData()), 0);
             return QString();
         },
         "cannot write: not a regular file", nullptr},
        {"a loop of links",
         [](const QDir& at) {
             EXPECT_EQ(::symlink("trip.json", Bytes(at.filePath(QStringLiteral("trip.json"))).constData()), 0);
             return QString();
         },
         "cannot write: Too many levels of symbolic links", nullptr},
        {"a dangling link",
         [](const QDir& at) {
             EXPECT_EQ(::symlink("fresh.json", Bytes(at.filePath(QStringLiteral("trip.json"))).constData()), 0);
             return QString();
         },
         "", "fresh.json"},
        {"a link to a regular file",
         [](const QDir& at) {
             PutFile(at.filePath(QStringLiteral("real.json")), "old");
             EXPECT_EQ(::symlink("real.json", Bytes(at.filePath(QStringLiteral("trip.json"))).constData()), 0);
             return QString();
         },
         "", "real.json"},
        {"a regular file",
         [](const QDir& at) {
             PutFile(at.filePath(QStringLiteral("trip.json")), "old");
             return QString();
         },
         "", "trip.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QDir at(folder.path());
        if (const QString unavailable = c.prepare(at); !unavailable.isEmpty()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << unavailable.toStdString() << '\n';
            continue;
        }
        const FolderSnapshot before = SnapshotOf(folder.path());
        EXPECT_EQ(WriteJourneyFile(at.filePath(QStringLiteral("trip.json")), twoFrames()).toStdString(), c.reason);
        FolderSnapshot expected = before;
        if (c.written != nullptr) {
            expected[c.written] = JourneyJson(twoFrames());
        }
        EXPECT_EQ(Described(SnapshotOf(folder.path())), Described(expected));
    }
}

// One rule tells what a name given for an export is: a video by its format's suffix, a folder of frames by a name
// without one or a folder that is there, and any other suffix neither.
TEST(JourneyOutputNames, AVideoAFolderOrNeither)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("frames.v2")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("made.mp4")));
    using Kind = JourneyOutputName::Kind;
    struct Case {
        QString name;
        Kind kind;
        VideoFormat format;
        const char* suffix;
    };
    const Case cases[] = {
        {QStringLiteral("trip.mp4"), Kind::Video, VideoFormat::Mp4, "mp4"},
        {QStringLiteral("TRIP.WEBM"), Kind::Video, VideoFormat::WebM, "WEBM"},
        {QStringLiteral("a.b/trip.png"), Kind::Video, VideoFormat::AnimatedPng, "png"},
        {QStringLiteral("trip.webp"), Kind::Video, VideoFormat::AnimatedWebP, "webp"},
        {QStringLiteral("frames"), Kind::Frames, VideoFormat::Mp4, ""},
        {QStringLiteral("a.b/frames"), Kind::Frames, VideoFormat::Mp4, ""},
        {QStringLiteral(".frames"), Kind::Frames, VideoFormat::Mp4, ""},
        {QStringLiteral("out/"), Kind::Frames, VideoFormat::Mp4, ""},
        {folder.filePath(QStringLiteral("frames.v2")), Kind::Frames, VideoFormat::Mp4, "v2"},
        {folder.filePath(QStringLiteral("made.mp4")), Kind::Frames, VideoFormat::Mp4, "mp4"},
        {QStringLiteral("x.avi"), Kind::Refused, VideoFormat::Mp4, "avi"},
        {QStringLiteral("frames.v2"), Kind::Refused, VideoFormat::Mp4, "v2"},
        {QStringLiteral("x."), Kind::Refused, VideoFormat::Mp4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const JourneyOutputName output = JourneyOutputOf(c.name);
        EXPECT_EQ(output.kind, c.kind);
        if (c.kind == Kind::Video) {
            EXPECT_EQ(output.format, c.format);
        }
        EXPECT_EQ(output.suffix, QString::fromUtf8(c.suffix));
    }
}

// For the messages of the rectangles' tests; found by argument-dependent lookup, in QRect's namespace.
static void PrintTo(const QRect& rectangle, std::ostream* stream)
{
    *stream << rectangle.width() << " x " << rectangle.height() << " at " << rectangle.x() << ", " << rectangle.y();
}

namespace {
// Where an animation says each frame goes: APNG's fcTL chunks, or animated WebP's ANMF chunks.
std::vector<QRect> FrameRectangles(const QByteArray& file, const char* suffix)
{
    std::vector<QRect> rectangles;
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.constData());
    if (QByteArray(suffix) == "webp") {
        const auto little = [bytes](qsizetype at, int size) {
            std::uint32_t value = 0;
            for (int byte = size - 1; byte >= 0; --byte) {
                value = value << 8 | bytes[at + byte];
            }
            return int(value);
        };
        for (qsizetype at = 12; at + 8 <= file.size(); at += 8 + ((little(at + 4, 4) + 1) & ~1)) {
            if (file.mid(at, 4) == "ANMF") {
                rectangles.emplace_back(2 * little(at + 8, 3), 2 * little(at + 11, 3), little(at + 14, 3) + 1,
                                        little(at + 17, 3) + 1);
            }
        }
        return rectangles;
    }
    const auto big = [bytes](qsizetype at) {
        return int(std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16
                   | std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3]);
    };
    for (qsizetype at = 8; at + 8 <= file.size(); at += 12 + big(at)) {
        if (file.mid(at + 4, 4) == "fcTL") {
            rectangles.emplace_back(big(at + 20), big(at + 24), big(at + 12), big(at + 16));
        }
    }
    return rectangles;
}
}

// Each frame of a lossless animation stores the rectangle that changed since the frame before (WebP's from an even
// corner), and the frames decode as they went in, from one pixel changed at a corner to all of them.
TEST(AnimationWriting, EachFrameStoresWhatChanged)
{
    const QSize size(41, 31);
    QImage frame(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            frame.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
        }
    }
    struct Case {
        const char* name;
        std::vector<QRect> changes; // pixels turned to their opposite colour
        QRect stored;
    };
    const Case cases[] = {
        {"the first frame", {}, QRect(0, 0, 41, 31)},
        {"the top left pixel", {QRect(0, 0, 1, 1)}, QRect(0, 0, 1, 1)},
        {"nothing: one pixel, as a frame holds one at least", {}, QRect(0, 0, 1, 1)},
        {"a pixel at odd places", {QRect(39, 29, 1, 1)}, QRect(39, 29, 1, 1)},
        {"the last column", {QRect(40, 0, 1, 31)}, QRect(40, 0, 1, 31)},
        {"the last row", {QRect(0, 30, 41, 1)}, QRect(0, 30, 41, 1)},
        {"a block", {QRect(5, 7, 8, 14)}, QRect(5, 7, 8, 14)},
        {"two pixels far apart", {QRect(3, 2, 1, 1), QRect(30, 25, 1, 1)}, QRect(3, 2, 28, 24)},
        {"every pixel", {QRect(0, 0, 41, 31)}, QRect(0, 0, 41, 31)},
    };
    std::vector<QImage> frames;
    for (const Case& c : cases) {
        for (const QRect& change : c.changes) {
            for (int y = change.top(); y <= change.bottom(); ++y) {
                for (int x = change.left(); x <= change.right(); ++x) {
                    frame.setPixel(x, y, frame.pixel(x, y) ^ 0x00ffffffu);
                }
            }
        }
        frames.push_back(frame.copy());
    }
    constexpr int Fps = 10;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* suffix : {"apng", "webp"}) {
        SCOPED_TRACE(suffix);
        const QString path = folder.filePath(QStringLiteral("changes.") + QLatin1String(suffix));
        OpenedVideoFile video = OpenVideoFile(path, *VideoFormatFor(path), size, Fps, {}, "{\"journey\":1}");
        ASSERT_TRUE(video.file) << video.error.toStdString();
        for (const QImage& picture : frames) {
            ASSERT_EQ(video.file->add(picture).toStdString(), "");
        }
        ASSERT_EQ(video.file->finish().toStdString(), "");

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::vector<QRect> stored = FrameRectangles(file.readAll(), suffix);
        ASSERT_EQ(stored.size(), std::size(cases));
        const DecodedVideo decoded = DecodeVideo(path);
        ASSERT_EQ(decoded.error.toStdString(), "");
        ASSERT_EQ(decoded.frames.size(), frames.size());
        for (std::size_t index = 0; index < frames.size(); ++index) {
            SCOPED_TRACE(cases[index].name);
            QRect expected = cases[index].stored;
            if (QByteArray(suffix) == "webp") {
                expected.setLeft(expected.left() & ~1);
                expected.setTop(expected.top() & ~1);
            }
            EXPECT_EQ(stored[index], expected);
            EXPECT_EQ(decoded.frames[index], frames[index]);
        }
        if (QByteArray(suffix) == "webp") {
            EXPECT_NEAR(decoded.seconds, double(frames.size()) / Fps, 0.001);
        }
    }
}

// x264 holds frames ahead exactly where the video, so encoded, keeps within the cap beside what else the process
// holds, and the writer's memory is counted for the encoding it gets; its options stand in the stream.
TEST(AnimationWriting, AnMp4HoldsFramesAheadOnlyWhereTheyFit)
{
    const QSize size(64, 48);
    const qint64 ahead = qint64(std::ceil(double(size.width() * size.height()) * 144));
    struct Case {
        const char* name;
        qint64 beside;
        bool framesAhead;
    };
    const Case cases[] = {
        {"nothing beside", 0, true},
        {"the cap filled to the byte", VideoMemoryLimit - ahead, true},
        {"a byte past it", VideoMemoryLimit - ahead + 1, false},
        {"the cap beside", VideoMemoryLimit, false},
    };
    QImage frame(size, QImage::Format_RGB32);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VideoWriterMemory(VideoFormat::Mp4, size, c.beside), c.framesAhead ? ahead : ahead / 4);
        VideoEncoding encoding;
        encoding.beside = c.beside;
        const QString path = folder.filePath(QStringLiteral("ahead.mp4"));
        OpenedVideoFile video = OpenVideoFile(path, VideoFormat::Mp4, size, 10, {}, {}, nullptr, encoding);
        ASSERT_TRUE(video.file) << video.error.toStdString();
        for (int index = 0; index < 3; ++index) {
            frame.fill(qRgb(index * 80, 40, 200 - index * 60));
            ASSERT_EQ(video.file->add(frame).toStdString(), "");
        }
        ASSERT_EQ(video.file->finish().toStdString(), "");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains(c.framesAhead ? "rc_lookahead=20" : "bframes=0 ")) << c.framesAhead;
        EXPECT_FALSE(bytes.contains(c.framesAhead ? "bframes=0 " : "rc_lookahead=")) << c.framesAhead;
    }
}
