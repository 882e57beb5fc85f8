/*
 * Checks that saving a picture puts either the whole picture or nothing at its destination, using
 * real files, links and a real full disk. Apart from the test of suffixes, each test works in its
 * own QTemporaryDir and goes either through SavePictureFile or through PendingPictureFile, where
 * write prepares the picture and commit makes it appear. The results are judged from outside: the
 * names left in the folder, the decoded pixels and the failure's text, which is empty on success.
 * UseNamelessTemporaryFiles sets a state that outlasts a test, so the tests that change it set it
 * back to true in their last line.
 */
#include "files/FileNames.h"
#include "files/PictureFile.h"
#include "files/PictureMetadata.h"
#include "files/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "support/FolderEntries.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
// Every pixel different from its neighbours, so that a lossless format must keep each one.
QImage Pattern()
{
    QImage picture(61, 37, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Red and green stay within a byte without wrapping: the last column gives 60 * 4 =
            // 240 and the last row 36 * 6 = 216. A larger picture would need smaller factors,
            // while blue is already reduced modulo 256.
            picture.setPixel(x, y, qRgb(x * 4, y * 6, (x * y) % 256));
        }
    }
    return picture;
}

// Noise does not compress: a file of some hundred kilobytes, many writes of the encoders.
QImage Noise()
{
    QImage picture(240, 180, QImage::Format_RGB32);
    // The fixed seed gives the same picture on each call, so the file size measured by one save
    // also holds for the later saves of the same format.
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The OR sets the top byte of the 32 random bits to 0xFF, the value that Format_RGB32
            // expects there.
            picture.setPixel(x, y, random.generate() | 0xFF000000u);
        }
    }
    return picture;
}

// A picture as the programs write them, with the texts that TIFF and WebP keep as XMP.
QImage Labelled(QImage picture)
{
    // The picture came by value, so the texts go to a copy and the caller's image stays without
    // them.
    picture.setText(PictureDescriptionKey, QStringLiteral("iceberg:cx=-0.641;cy=0.347;quality=high;scale=1"));
    picture.setText(PictureSoftwareKey, QStringLiteral("Iceberg"));
    return picture;
}

// As std::string the text compares with plain literals and prints readably when an expectation
// fails; "" stands for success.
std::string Text(const FileFailure& failure)
{
    return FailureText(failure).toStdString();
}

// Broken links and loops too.
QStringList AllNames(const QString& folder)
{
    // QDir::System is the flag that brings in broken links, fifos and devices, and QDir::Hidden
    // the names that start with a dot, so a leftover of either kind shows in the comparison.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString LinkTarget(const QString& path)
{
    // An empty string for anything but a link makes the comparison fail if a save has put a
    // regular file in the link's place. Qt gives the target as an absolute path.
    return QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : QString();
}

// A small tmpfs of its own, for a disk that fills up; only root may mount one.
class SmallDisk {
public:
    // The mount covers the folder, so files made there afterwards live on the tmpfs. A mount that
    // fails does not throw: the caller has to ask mounted() before relying on the limit of 2 MiB.
    explicit SmallDisk(const QString& folder)
        : folder_(folder)
    {
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=2m") == 0;
        // errno is read in the statement right after the mount, before another system call can
        // change it.
        reason_ = mounted_ ? QString() : QString::fromUtf8(std::strerror(errno));
    }
    // A test must declare the disk after its QTemporaryDir: it is then destroyed first, and the
    // folder is uncovered before Qt removes it. MNT_DETACH takes the mount away even while
    // something on it is still open.
    ~SmallDisk()
    {
        if (mounted_) {
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }
    const QString& reason() const { return reason_; }

    // A filler file takes all but free bytes.
    bool leaveFree(qint64 free)
    {
        const QByteArray filler = QFile::encodeName(folder_ + QStringLiteral("/filler"));
        // Without O_TRUNC or O_EXCL the call takes an existing filler as well as a new one; the
        // ftruncate to 0 below gives its space back. Each call thus measures the disk without the
        // filler, and the amounts asked for may go up or down in any order.
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0 || ::ftruncate(fd, 0) != 0) {
            return false;
        }
        struct statvfs disk;
        ::statvfs(QFile::encodeName(folder_).constData(), &disk);
        // f_bavail counts blocks of f_frsize bytes. With 2097152 bytes available and free = 4096,
        // the filler gets 2093056. posix_fallocate really takes the space, where lengthening the
        // file with ftruncate would leave a hole that takes none; it returns its error number, so
        // 0 is success. When less than free is available nothing is taken and the result is still
        // true: the caller is promised an upper limit, not a minimum.
        const qint64 available = qint64(disk.f_bavail) * qint64(disk.f_frsize);
        const bool done = available < free || ::posix_fallocate(fd, 0, off_t(available - free)) == 0;
        ::close(fd);
        return done;
    }

private:
    QString folder_;
    bool mounted_ = false;
    QString reason_;
};
}

// The format is the last suffix in lower case, and otherwise as spelled: "jpeg" does not become
// "jpg", nor "tiff" "tif". The dot in "dir.x" does not count as a suffix, and "a.png.txt" is
// judged by "txt", which has no writer. The rows for TIFF and WebP need Qt's plugins for these
// formats.
TEST(PictureFileTest, TheSuffixChoosesTheFormat)
{
    struct Case {
        const char* path;
        const char* format; // nullptr: none
    };
    const Case cases[] = {
        {"a.png", "png"},       {"dir.x/A.PNG", "png"}, {"a.jpg", "jpg"},   {"a.jpeg", "jpeg"},    {"a.bmp", "bmp"},
        {"a.tif", "tif"},       {"a.tiff", "tiff"},     {"a.xyz", nullptr}, {"noSuffix", nullptr}, {"a.", nullptr},
        {"a.png.txt", nullptr}, {"a.WebP", "webp"},     {"a.ppm", "ppm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<QByteArray> format = PictureFormatFor(QString::fromLatin1(c.path));
        if (c.format == nullptr) {
            EXPECT_FALSE(format.has_value());
        } else {
            // The ASSERT leaves the test before an empty optional would be dereferenced below.
            ASSERT_TRUE(format.has_value());
            EXPECT_EQ(format->toStdString(), c.format);
        }
    }
    EXPECT_TRUE(WritablePictureFormats().contains(QLatin1String("png")));
}

// With texts too: a TIFF's XMP is added to the file after its pixels, which must stay where its directory says.
TEST(PictureFileTest, LosslessFormatsKeepEveryPixel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The second round writes to the same names, so the labelled pictures also replace files that
    // already exist.
    for (const bool labelled : {false, true}) {
        const QImage picture = labelled ? Labelled(Pattern()) : Pattern();
        for (const char* name : {"p.png", "p.bmp", "p.tif", "p.tiff"}) {
            SCOPED_TRACE(testing::Message() << name << (labelled ? ", with texts" : ""));
            const QString path = folder.filePath(QLatin1String(name));
            EXPECT_EQ(FailureText(SavePictureFile(path, picture, *PictureFormatFor(path))).toStdString(), "");
            // Equality of QImage looks at format and pixels but not at texts. The conversion evens
            // out the format a decoder chose, and the labelled file can be compared with the plain
            // Pattern().
            EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), Pattern());
        }
    }
}

// A failed write leaves neither a new file nor a temporary one, and an existing file as it was.
TEST(PictureFileTest, AFailedWriteLeavesNothingAndKeepsWhatWasThere)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A folder under a picture's name: a save must not replace or remove it, which the listing in
    // the loop confirms.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.png")));
    const QString existing = folder.filePath(QStringLiteral("existing.png"));
    {
        // The inner scope closes the file, so "old" is on disk before the first save starts.
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The flag is set before a save begins, so the outcome does not depend on how fast the encoder
    // runs.
    const std::atomic<bool> stopped{true};
    struct Case {
        const char* name;
        QString path;
        const std::atomic<bool>* stop;
    };
    const Case cases[] = {
        {"a missing folder", folder.filePath(QStringLiteral("missing/p.png")), nullptr},
        {"the name of a folder", folder.filePath(QStringLiteral("taken.png")), nullptr},
        {"stopped, new file", folder.filePath(QStringLiteral("new.png")), &stopped},
        {"stopped, existing file", existing, &stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(FailureText(SavePictureFile(c.path, Pattern(), "png", c.stop)).toStdString(), "");
        // The listing is taken after each case rather than once at the end, so that a leftover is
        // reported under the case that made it.
        EXPECT_EQ(FolderEntries(folder.path()),
                  QStringList({QStringLiteral("existing.png"), QStringLiteral("taken.png")}));
    }
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll().toStdString(), "old");
}

// The same write is made twice: the first object goes out of scope without a commit and must take
// its data with it, the second is committed. The second half also shows that a dropped write does
// not hinder a later one to the same path.
TEST(PictureFileTest, NothingAppearsBeforeTheCommit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("p.png"));
    {
        PendingPictureFile file(path);
        EXPECT_EQ(FailureText(file.write(Pattern(), "png")).toStdString(), "");
        // A successful write is not yet visible under the destination's name; a caller that needs
        // the file there must commit first.
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
    PendingPictureFile file(path);
    ASSERT_EQ(FailureText(file.write(Pattern(), "png")).toStdString(), "");
    EXPECT_EQ(FailureText(file.commit()).toStdString(), "");
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), Pattern());
}

// A full disk at any point of the file, for every format and with and without nameless temporary files: the cause
// in the system's words, and the old file as it was; with room enough, the whole picture.
TEST(PictureFileTest, AFullDiskAtAnyByteFailsWithItsCauseAndKeepsTheOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Declared after the folder, so that it is unmounted before the folder is removed.
    SmallDisk disk(folder.path());
    if (!disk.mounted()) {
        GTEST_SKIP() << "no tmpfs of our own to fill: " << disk.reason().toStdString();
    }
    struct Case {
        const char* name;
        // Given to UseNamelessTemporaryFiles, so that both ways of making the temporary file meet
        // the full disk.
        bool nameless;
        bool labelled = false;
    };
    const Case cases[] = {{"p.png", true},         {"p.png", false},        {"p.bmp", true},
                          {"p.tiff", false},       {"p.tiff", true, true},  {"p.tiff", false, true},
                          {"p.jpg", true},         {"p.webp", true},        {"p.webp", true, true}};
    for (const Case& c : cases) {
        const QImage picture = c.labelled ? Labelled(Noise()) : Noise();
        const QString path = folder.filePath(QLatin1String(c.name));
        const std::optional<QByteArray> format = PictureFormatFor(path);
        if (!format) {
            continue; // WebP without Qt's plugin
        }
        SCOPED_TRACE(testing::Message() << c.name << (c.nameless ? ", nameless temporaries" : ", named temporaries")
                                        << (c.labelled ? ", with texts" : ""));
        UseNamelessTemporaryFiles(c.nameless);
        // 1 MiB is room for the first save, which must succeed because its size sets the range of
        // the loop below.
        ASSERT_TRUE(disk.leaveFree(1 << 20));
        ASSERT_EQ(Text(SavePictureFile(path, picture, *format)), "");
        const qint64 size = QFileInfo(path).size();
        PutFile(path, "old");
        // Counted so that the test cannot pass with a disk that never filled: at least one round
        // has to fail. For a file of 130000 bytes the loop ends at 138192, which makes 34 rounds,
        // from 0 to 135168 bytes free.
        int failures = 0;
        // Page by page, the granule of tmpfs, past the file's size.
        for (qint64 free = 0; free <= size + 2 * 4096; free += 4096) {
            SCOPED_TRACE(testing::Message() << free << " bytes free for " << size);
            ASSERT_TRUE(disk.leaveFree(free));
            const FileFailure failure = SavePictureFile(path, picture, *format);
            // Holds for both outcomes: beside the filler there is one file, and no temporary one
            // is left to eat into the next round's space.
            EXPECT_EQ(FolderEntries(folder.path()), QStringList({QStringLiteral("filler"), QLatin1String(c.name)}));
            // The test does not fix the point at which saves begin to succeed, as a temporary file
            // may need more room than the finished picture. It demands that each round end wholly
            // one way or the other.
            if (failure.failed()) {
                ++failures;
                EXPECT_EQ(Text(failure), "No space left on device");
                EXPECT_EQ(FileContents(path), QByteArray("old"));
            } else {
                // Sizes are compared, not pixels, because JPEG among the cases does not keep them
                // exactly.
                EXPECT_EQ(QImage(path).size(), picture.size());
                // Puts the old file back, so the next round again has something to lose if its
                // save fails.
                PutFile(path, "old");
            }
        }
        EXPECT_GT(failures, 0);
        // With room again the same save must work, so earlier failures have left nothing behind
        // that blocks it.
        ASSERT_TRUE(disk.leaveFree(1 << 20));
        EXPECT_EQ(Text(SavePictureFile(path, picture, *format)), "");
        EXPECT_EQ(QImage(path).size(), picture.size());
        // The next case expects the filler and its own name alone in the folder.
        QFile::remove(path);
    }
    UseNamelessTemporaryFiles(true);
}

// What a name leads to decides: a regular file or nothing is replaced through its links, which stay; anything
// else is refused and left as it was.
TEST(PictureFileTest, LinksLeadToTheFileTheyNameAndNothingButARegularFileIsReplaced)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto at = [&folder](const char* name) { return folder.filePath(QLatin1String(name)); };
    PutFile(at("real.png"), "old");
    ASSERT_TRUE(QFile::link(at("real.png"), at("alias.png")));
    // A relative target counts from the folder of the link. Nothing is called fresh.png yet, so
    // the link dangles until the save creates the file it names.
    ASSERT_TRUE(QFile::link(QStringLiteral("fresh.png"), at("dangling.png")));
    // /dev/full can be opened for writing and fails at the write with a full disk. The expected
    // "not a regular file" therefore shows that the save was refused for the kind of file, before
    // any write to it.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), at("device.png")));
    ASSERT_TRUE(QFile::link(at("loop2.png"), at("loop1.png")));
    ASSERT_TRUE(QFile::link(at("loop1.png"), at("loop2.png")));
    // Opening a fifo for writing waits for a reader, and there is none here: a save that opened it
    // before looking at its kind would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo.png")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.png")));
    const QStringList before = AllNames(folder.path());

    struct Case {
        const char* name;
        QString path;
        const char* failure; // "" for a file written
        const char* written; // the file that holds the picture
    };
    const Case cases[] = {
        {"a link to a regular file", at("alias.png"), "", "real.png"},
        {"a link to a name not there yet", at("dangling.png"), "", "fresh.png"},
        {"a link to a device", at("device.png"), "not a regular file", nullptr},
        {"a device", QStringLiteral("/dev/full"), "not a regular file", nullptr},
        {"a loop of links", at("loop1.png"), "Too many levels of symbolic links", nullptr},
        {"a fifo", at("fifo.png"), "not a regular file", nullptr},
        {"a folder", at("folder.png"), "Is a directory", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(SavePictureFile(c.path, Pattern(), "png")), c.failure);
        if (c.written != nullptr) {
            // Read under the target's own name, not through the link, to show that the picture
            // went where the link leads.
            EXPECT_EQ(QImage(at(c.written)).convertToFormat(QImage::Format_RGB32), Pattern());
        }
    }
    // fresh.png is the one name that may be added. It is appended at the end, hence the sort, as
    // the listing comes ordered by name.
    QStringList after = QStringList(before) << QStringLiteral("fresh.png");
    after.sort();
    EXPECT_EQ(AllNames(folder.path()), after);
    EXPECT_EQ(LinkTarget(at("alias.png")), at("real.png"));
    EXPECT_EQ(LinkTarget(at("device.png")), QStringLiteral("/dev/full"));
    // Run as root, a rename over the device's name could succeed, so the device itself is checked
    // as well as the link to it.
    struct stat device;
    ASSERT_EQ(::stat("/dev/full", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
    // Two names of one file must resolve to the same path, also when the file does not exist yet
    // or the name contains "./".
    EXPECT_EQ(ReplacingFile::resolvedPath(at("alias.png")), ReplacingFile::resolvedPath(at("real.png")));
    EXPECT_EQ(ReplacingFile::resolvedPath(at("dangling.png")),
              ReplacingFile::resolvedPath(folder.filePath(QStringLiteral("./fresh.png"))));
}

// Without O_TMPFILE every temporary file has a name beside its destination: none stays, whatever the end.
TEST(PictureFileTest, NamedTemporaryFilesGoWhateverTheEnd)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    UseNamelessTemporaryFiles(false);
    const QString path = folder.filePath(QStringLiteral("p.png"));
    const std::atomic<bool> stopped{true};
    // A stopped save is a failure with a text of its own, and its named temporary file is gone by
    // the time the call returns.
    EXPECT_EQ(Text(SavePictureFile(path, Pattern(), "png", &stopped)), "stopped");
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
    {
        PendingPictureFile file(path);
        ASSERT_EQ(Text(file.write(Pattern(), "png")), "");
        EXPECT_EQ(FolderEntries(folder.path()).size(), 1); // the temporary file, under a hidden name
        EXPECT_FALSE(QFile::exists(path));
    }
    // Leaving the scope without a commit must remove the name seen just before.
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
    EXPECT_EQ(Text(SavePictureFile(path, Pattern(), "png")), "");
    EXPECT_EQ(FolderEntries(folder.path()), QStringList{QStringLiteral("p.png")});
    UseNamelessTemporaryFiles(true);
}

// A name as long as a folder holds is a good name: the temporary file's, longer by its dots and letters, is cut
// short rather than fail, with or without O_TMPFILE; a character cut in two would leave a name that is not UTF-8.
TEST(PictureFileTest, TheLongestNamesAreWrittenToo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const bool nameless : {true, false}) {
        // With the suffix the names take 250, 255 and 254 bytes, and 255 is the usual limit for a
        // name on Linux. In the third, two-byte characters start at the even offsets from 124 on,
        // so a cut at an odd offset in that stretch would split one.
        for (const QByteArray& name : {QByteArray(246, 'p') + ".png", QByteArray(251, 'p') + ".png",
                                       QByteArray(124, 'p') + QByteArray("\xc3\xa9").repeated(63) + ".png"}) {
            SCOPED_TRACE(testing::Message() << (nameless ? "nameless, " : "named, ") << name.size() << " bytes");
            UseNamelessTemporaryFiles(nameless);
            const QString path = folder.path() + QLatin1Char('/') + FileNameFromBytes(name);
            {
                PendingPictureFile file(path);
                ASSERT_EQ(Text(file.write(Pattern(), "png")), "");
                // The folder is read while the temporary file exists, and through readdir, because
                // Qt would hand over names already decoded and the raw bytes are what counts. With
                // nameless files the loop meets only the folder's own two dot entries.
                DIR* listing = ::opendir(QFile::encodeName(folder.path()).constData());
                ASSERT_NE(listing, nullptr);
                while (const dirent* entry = ::readdir(listing)) {
                    EXPECT_TRUE(QByteArrayView(entry->d_name).isValidUtf8()) << QByteArray(entry->d_name).toHex().toStdString();
                }
                ::closedir(listing);
                ASSERT_EQ(Text(file.commit()), "");
            }
            EXPECT_EQ(FolderEntries(folder.path()), QStringList{FileNameFromBytes(name)});
            EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), Pattern());
            QFile::remove(path);
        }
    }
    UseNamelessTemporaryFiles(true);
}

// A commit taken back leaves the destination as it was before: an old file's bytes, or no file.
TEST(PictureFileTest, ACommitCanBeTakenBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath(QStringLiteral("existing.png"));
    const QString fresh = folder.filePath(QStringLiteral("fresh.png"));
    PutFile(existing, "old");
    for (const QString& path : {existing, fresh}) {
        SCOPED_TRACE(path.toStdString());
        // The object lives for one round of the loop, since undo needs the one that made the
        // commit.
        PendingPictureFile file(path);
        ASSERT_EQ(Text(file.write(Pattern(), "png")), "");
        ASSERT_EQ(Text(file.commit()), "");
        // Shows that the commit took effect; without this check, a commit that did nothing would
        // pass as one taken back.
        EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), Pattern());
        file.undo();
    }
    EXPECT_EQ(FileContents(existing), QByteArray("old"));
    // Neither fresh.png nor any copy kept for the undo may remain.
    EXPECT_EQ(FolderEntries(folder.path()), QStringList{QStringLiteral("existing.png")});
}

// Every format either holds the picture whole or is refused before a byte is written.
TEST(PictureFileTest, AFormatThatCannotHoldThePictureIsRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // An ICO image has at most 256 pixels a side: 149 lies below that limit, 298 above it, and 613
    // x 445 is beyond it without being square.
    for (const QSize size : {QSize(613, 445), QSize(149, 149), QSize(298, 298)}) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        // The list is what Qt offers where the test runs, so a format added by a plugin is covered
        // without a change here.
        for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
            SCOPED_TRACE(testing::Message() << format.constData() << " " << size.width() << " x " << size.height());
            const QString path = folder.filePath(QStringLiteral("p.") + QString::fromLatin1(format));
            const FileFailure failure = SavePictureFile(path, picture, format);
            if (failure.failed()) {
                // Being too large is the one accepted reason; a format that fails in another way
                // has to be looked into, not skipped.
                EXPECT_EQ(failure.cause, FileFailure::Cause::TooLargeForFormat) << Text(failure);
                EXPECT_FALSE(QFile::exists(path));
            } else {
                EXPECT_EQ(QImage(path, format).size(), size);
            }
            QFile::remove(path);
        }
    }
    EXPECT_TRUE(FormatHolds("ico", QSize(613, 445)).failed());
    // WebP allows 16383 pixels a side: 9808 and 7120 fit, while 16384 is one too many even with a
    // height of 100.
    EXPECT_FALSE(FormatHolds("webp", QSize(9808, 7120)).failed());
    EXPECT_TRUE(FormatHolds("webp", QSize(16384, 100)).failed());
}

// A name's bytes are the name: what is not UTF-8 survives the way through a QString.
TEST(PictureFileTest, FileNamesKeepTheirBytes)
{
    // Beside valid names there are bytes that never occur in UTF-8, a lead byte without its
    // continuation, a sequence cut short and an encoded surrogate, which UTF-8 forbids. The last
    // name is valid but needs two QChars for one character.
    for (const QByteArray& bytes :
         {QByteArray("plain.png"), QByteArray("caf\xc3\xa9.png"), QByteArray("\xff\xfe.png"),
          QByteArray("a\xc3(\xe2\x82.png"), QByteArray("\xed\xa0\x80.png"), QByteArray("\xf0\x9f\x90\xa7.png")}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(FileNameBytes(FileNameFromBytes(bytes)), bytes);
    }
    // Valid UTF-8 must still become the ordinary characters; a scheme that merely survived the
    // round trip above could show users something else.
    EXPECT_EQ(FileNameFromBytes("caf\xc3\xa9.png"), QStringLiteral("café.png"));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray name("\xff\xfe.png");
    ASSERT_EQ(Text(SavePictureFile(folder.path() + QLatin1Char('/') + FileNameFromBytes(name), Pattern(), "png")), "");
    QByteArrayList entries;
    DIR* listing = ::opendir(QFile::encodeName(folder.path()).constData());
    ASSERT_NE(listing, nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        // Leaves out the entries "." and "..", and with them any hidden name.
        if (entry->d_name[0] != '.') {
            entries.append(QByteArray(entry->d_name));
        }
    }
    ::closedir(listing);
    EXPECT_EQ(entries, QByteArrayList{name});
    ::unlink((QFile::encodeName(folder.path()) + '/' + name).constData()); // a name that Qt cannot give
}
