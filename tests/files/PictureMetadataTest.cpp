#include "files/PictureFile.h"
#include "files/PictureMetadata.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QImage Labelled(const QString& description)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(20, 40, 80));
    picture.setPixel(3, 4, qRgb(250, 250, 250));
    picture.setText(PictureDescriptionKey, description);
    picture.setText(PictureSoftwareKey, QStringLiteral("Iceberg 1.0.0"));
    return picture;
}
}

// Each format keeps the description as written, and its pixels still decode after the text was added.
TEST(PictureMetadataTest, EveryFormatCarriesTheDescription)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString descriptions[] = {
        QStringLiteral("iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0"),
        QStringLiteral("àèìòù; a=b; \"quoted\" <xml> & more"),
    };
    for (const char* suffix : {"png", "jpg", "jpeg", "webp", "tif", "tiff"}) {
        for (const QString& description : descriptions) {
            const QString path = folder.filePath(QStringLiteral("picture.") + QLatin1String(suffix));
            SCOPED_TRACE(path.toStdString() + " " + description.toStdString());
            const std::optional<QByteArray> format = PictureFormatFor(path);
            ASSERT_TRUE(format) << "no writer";
            ASSERT_EQ(FailureText(SavePictureFile(path, Labelled(description), *format)).toStdString(), "");

            const PictureDescription read = ReadPictureDescription(path);
            EXPECT_EQ(read.problem.toStdString(), "");
            EXPECT_EQ(read.text.toStdString(), description.toStdString());
            const QImage back(path);
            ASSERT_FALSE(back.isNull());
            EXPECT_EQ(back.size(), QSize(40, 30));
        }
    }
}

TEST(PictureMetadataTest, PngKeepsTheStandardSoftwareKey)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    ASSERT_EQ(FailureText(SavePictureFile(path, Labelled(QStringLiteral("x")), "png")).toStdString(), "");
    EXPECT_EQ(QImageReader(path).text(QStringLiteral("Software")).toStdString(), "Iceberg 1.0.0");
}

// A picture without texts is written by Qt alone; a file that is no picture says why.
TEST(PictureMetadataTest, FilesWithoutDescriptionOrPicture)
{
    QTemporaryDir folder;
    QImage plain(8, 8, QImage::Format_RGB32);
    plain.fill(Qt::black);
    for (const char* name : {"plain.png", "plain.webp", "plain.tif", "plain.bmp"}) {
        const QString path = folder.filePath(QLatin1String(name));
        ASSERT_EQ(FailureText(SavePictureFile(path, plain, *PictureFormatFor(path))).toStdString(), "") << name;
        const PictureDescription read = ReadPictureDescription(path);
        EXPECT_EQ(read.problem.toStdString(), "") << name;
        EXPECT_TRUE(read.text.isEmpty()) << name;
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case broken[] = {
        {"text.png", "iceberg:cx=0;cy=0"},
        {"cut.webp", QByteArray("RIFF\x10\x00\x00\x00WEBPVP8 ", 16)},
        {"empty.tif", QByteArray()},
    };
    for (const Case& c : broken) {
        const QString path = folder.filePath(QLatin1String(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const PictureDescription read = ReadPictureDescription(path);
        EXPECT_FALSE(read.problem.isEmpty()) << c.name;
        EXPECT_TRUE(read.text.isEmpty()) << c.name;
    }
    EXPECT_FALSE(ReadPictureDescription(folder.filePath(QStringLiteral("missing.png"))).problem.isEmpty());
}
