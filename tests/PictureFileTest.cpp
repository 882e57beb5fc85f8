/*
 * Checks how pictures are written to disk: the format is picked from the file name, the pixels
 * survive a save and reload, and the target appears only at the commit. Each test that writes
 * works in its own temporary folder and compares the complete folder listing, so a leftover
 * temporary file is caught as well as a wrong target. Failures are compared as text, where an
 * empty text means success.
 */
#include "surface/PictureFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include "support/FolderEntries.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {
// Every pixel different from its neighbours, so that a lossless format must keep each one.
QImage Pattern()
{
    // The factors keep each channel within a byte: x ends at 60, giving 240, and y at 36, giving
    // 216. The product needs the remainder, since 60 * 36 is 2160.
    QImage picture(61, 37, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x * 4, y * 6, (x * y) % 256));
        }
    }
    return picture;
}

}

TEST(PictureFileTest, TheSuffixChoosesTheFormat)
{
    struct Case {
        const char* path;
        const char* format; // nullptr: none
    };
    const Case cases[] = {
        {"a.png", "png"},      {"dir.x/A.PNG", "png"}, {"a.jpg", "jpg"},       {"a.jpeg", "jpeg"},
        {"a.bmp", "bmp"},      {"a.tif", "tif"},       {"a.tiff", "tiff"},     {"a.xyz", nullptr},
        {"noSuffix", nullptr}, {"a.", nullptr},        {"a.png.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<QByteArray> format = PictureFormatFor(QString::fromLatin1(c.path));
        if (c.format == nullptr) {
            EXPECT_FALSE(format.has_value());
        } else {
            ASSERT_TRUE(format.has_value());
            EXPECT_EQ(format->toStdString(), c.format);
        }
    }
    // WebP support depends on the installed Qt image plugins, so the expected answer is taken from
    // QImageWriter instead of being fixed.
    EXPECT_EQ(PictureFormatFor(QStringLiteral("a.webp")).has_value(),
              QImageWriter::supportedImageFormats().contains("webp"));
    EXPECT_TRUE(WritablePictureFormats().contains(QLatin1String("png")));
}

TEST(PictureFileTest, LosslessFormatsKeepEveryPixel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QImage picture = Pattern();
    for (const char* name : {"p.png", "p.bmp", "p.tiff"}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(QLatin1String(name));
        EXPECT_EQ(FailureText(SavePictureFile(path, picture, *PictureFormatFor(path))).toStdString(), "");
        // QImage equality also compares the pixel format, and a reader may choose another one than
        // the pattern's, hence the conversion first.
        EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
    }
}

// A failed write leaves neither a new file nor a temporary one, and an existing file as it was.
TEST(PictureFileTest, AFailedWriteLeavesNothingAndKeepsWhatWasThere)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A folder that already holds the target name makes the save fail at a path whose parent
    // exists.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.png")));
    const QString existing = folder.filePath(QStringLiteral("existing.png"));
    {
        // The inner scope closes the file, so that its bytes are on disk before the first save is
        // tried.
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Already set before a save begins, so the stopped cases don't depend on timing.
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
        // The same two entries must remain after each case, which also shows that the missing
        // folder was not created.
        EXPECT_EQ(FolderEntries(folder.path()),
                  QStringList({QStringLiteral("existing.png"), QStringLiteral("taken.png")}));
    }
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll().toStdString(), "old");
}

TEST(PictureFileTest, NothingAppearsBeforeTheCommit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("p.png"));
    {
        // Written but destroyed without a commit: the folder must be empty afterwards.
        PendingPictureFile file(path);
        EXPECT_EQ(FailureText(file.write(Pattern(), "png")).toStdString(), "");
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
    // A second object for the same path shows that the abandoned one does not block a later write
    // and commit.
    PendingPictureFile file(path);
    ASSERT_EQ(FailureText(file.write(Pattern(), "png")).toStdString(), "");
    EXPECT_EQ(FailureText(file.commit()).toStdString(), "");
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), Pattern());
}
