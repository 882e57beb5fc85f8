/*
 * Checks WritePng by encoding generated pictures into memory, reading them back with Qt and
 * comparing pixels, texts and resolution. Picture makes the input, Encoded writes it and checks
 * the returned PngResult on the way, and Decoded turns the bytes back into a picture.
 * FillingDevice takes the place of the memory buffer where the write has to fail partway. Strip
 * size and thread count come from PngSettings.
 */
#include "files/PngEncoder.h"

#include "engine/TaskGroup.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <string>

namespace {
// Strips packed as a poster's are, on the workers and the calling thread.
const TasksOnAllCores onAllCores(DrawingPriority::Poster);

// Smooth rows with noise on top: the filters and the packing have something to do, and every pixel counts.
QImage Picture(int width, int height, QImage::Format format)
{
    // ARGB32 holds the four components as given, so one loop serves every format and the
    // conversion comes last. Premultiplying may round colours, which is why the tests compare with
    // the picture returned here and not with the formulas.
    QImage picture(width, height, QImage::Format_ARGB32);
    // The seed depends on the size alone, so the same arguments give the same picture on every
    // call: 40 by 30 seeds 40 * 7919 + 30 = 316790.
    QRandomGenerator random(quint32(width * 7919 + height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(3u));
            const int alpha = format == QImage::Format_RGB32 ? 255 : int((x * 5 + y) % 256);
            picture.setPixel(x, y, qRgba((x + noise) % 256, (y * 3) % 256, (x * y + noise) % 256, alpha));
        }
    }
    return picture.convertToFormat(format);
}

QByteArray Encoded(const QImage& picture, const PngSettings& settings, PngResult expected = PngResult::Written)
{
    QByteArray bytes;
    QBuffer memory(&bytes);
    memory.open(QIODevice::WriteOnly);
    // EXPECT_EQ, since ASSERT_EQ can't be used in a function that returns a value. After a
    // mismatch the caller still gets the bytes written.
    EXPECT_EQ(WritePng(memory, picture, settings), expected);
    return bytes;
}

QImage Decoded(const QByteArray& bytes)
{
    QImage picture;
    picture.loadFromData(bytes, "png");
    return picture;
}

// Takes the first limit bytes, then refuses, as a full disk does.
class FillingDevice : public QIODevice {
public:
    explicit FillingDevice(qint64 limit)
        : limit_(limit)
    {
        // QIODevice::write refuses a device that isn't open for writing and would never reach
        // writeData.
        open(QIODevice::WriteOnly);
    }
    qint64 written() const { return written_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        // A write is taken whole or not at all, so written_ never passes limit_. With a limit of
        // 40 and 33 bytes taken, 8 more would make 41 and are refused, leaving 33.
        if (written_ + length > limit_) {
            return -1;
        }
        written_ += length;
        return length;
    }

private:
    qint64 limit_;
    qint64 written_ = 0;
};
}

// Qt reads PNG with libpng, which checks every chunk's CRC and the stream's Adler-32: a strip joined wrongly, a
// filter applied against the wrong row or a check not combined makes the picture unreadable or different.
TEST(PngEncoderTest, PicturesComeBackPixelForPixel)
{
    struct Case {
        const char* name;
        int width;
        int height;
        QImage::Format format;
        qsizetype stripBytes;
        int threads;
    };
    // A stripBytes of 1 is less than a row of any picture, and 1 << 20 is more than the whole 149
    // by 149 one, which takes 88804 bytes even at four bytes a pixel.
    const Case cases[] = {
        {"one pixel", 1, 1, QImage::Format_RGB32, 1, 4},
        {"one row, odd width", 613, 1, QImage::Format_RGB32, 1, 4},
        {"one column, a strip a row", 1, 97, QImage::Format_RGB32, 1, 4},
        {"odd width, one strip", 149, 149, QImage::Format_RGB32, 1 << 20, 0},
        {"odd width, strips on one thread", 151, 203, QImage::Format_RGB32, 4096, 1},
        {"odd width, uneven strips on many threads", 151, 203, QImage::Format_RGB32, 5000, 8},
        {"more strips than threads", 333, 77, QImage::Format_RGB32, 1000, 3},
        {"alpha", 97, 65, QImage::Format_ARGB32, 3000, 4},
        {"premultiplied alpha", 97, 65, QImage::Format_ARGB32_Premultiplied, 3000, 4},
        {"packed 24 bits", 101, 33, QImage::Format_RGB888, 2000, 2},
    };
    const PngSettings::Filter filters[]
        = {PngSettings::Filter::None, PngSettings::Filter::Sub, PngSettings::Filter::Up};
    for (const Case& c : cases) {
        for (const PngSettings::Filter filter : filters) {
            SCOPED_TRACE(std::string(c.name) + ", filter " + std::to_string(int(filter)));
            const QImage picture = Picture(c.width, c.height, c.format);
            PngSettings settings;
            settings.filter = filter;
            settings.stripBytes = c.stripBytes;
            settings.threads = c.threads;
            settings.tasks = &onAllCores;
            const QImage back = Decoded(Encoded(picture, settings));
            ASSERT_FALSE(back.isNull());
            ASSERT_EQ(back.size(), picture.size());
            EXPECT_EQ(back.hasAlphaChannel(), picture.hasAlphaChannel());
            // QImage's comparison fails when the formats differ, and the reader picks its own
            // format, so both sides are converted first.
            EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

TEST(PngEncoderTest, TextsAndResolutionAreKept)
{
    QImage picture = Picture(40, 30, QImage::Format_RGB32);
    const QString longText = QStringLiteral("iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0");
    const QString shortText = QStringLiteral("Iceberg 1.0.0");
    const QString beyondLatin1 = QStringLiteral("Iceberg \u2744 caf\u00e9");
    picture.setText(QStringLiteral("Description"), longText);
    picture.setText(QStringLiteral("Software"), shortText);
    picture.setText(QStringLiteral("Comment"), beyondLatin1);
    picture.setDotsPerMeterX(5905);
    picture.setDotsPerMeterY(3780);
    QByteArray bytes = Encoded(picture, {});
    // A PNG chunk's type is followed directly by its data, which in a text chunk starts with the
    // keyword, so one search checks both.
    EXPECT_TRUE(bytes.contains("zTXtDescription"));
    EXPECT_TRUE(bytes.contains("tEXtSoftware"));
    QBuffer memory(&bytes);
    QImageReader reader(&memory, "png");
    EXPECT_EQ(reader.text(QStringLiteral("Description")), longText);
    EXPECT_EQ(reader.text(QStringLiteral("Software")), shortText);
    EXPECT_EQ(reader.text(QStringLiteral("Comment")), beyondLatin1);
    const QImage back = reader.read();
    EXPECT_EQ(back.dotsPerMeterX(), 5905);
    EXPECT_EQ(back.dotsPerMeterY(), 3780);
}

// A device that fails at any point ends the write with a failure, whether the strips are packed on the
// caller's thread or on others that are still packing ahead when it fails.
TEST(PngEncoderTest, AFailingDeviceFailsTheWrite)
{
    const QImage picture = Picture(211, 157, QImage::Format_RGB32);
    for (const int threads : {1, 6}) {
        PngSettings settings;
        settings.stripBytes = 2000;
        settings.threads = threads;
        settings.tasks = &onAllCores;
        const qint64 whole = Encoded(picture, settings).size();
        // A PNG signature and IHDR chunk take 8 + 25 = 33 bytes, so a limit of 40 lets them
        // through and little more. A limit of 0 fails at the first byte and whole - 1 only at the
        // end; whole itself comes from a successful write with the same settings.
        for (const qint64 limit : {qint64(0), qint64(40), whole / 3, whole - 1}) {
            SCOPED_TRACE("threads " + std::to_string(threads) + ", limit " + std::to_string(limit));
            FillingDevice device(limit);
            EXPECT_EQ(WritePng(device, picture, settings), PngResult::Failed);
            EXPECT_LE(device.written(), limit);
        }
    }
}

TEST(PngEncoderTest, FormatsItDoesNotWriteAreLeftToQt)
{
    QImage grey(10, 10, QImage::Format_Grayscale8);
    grey.fill(100);
    QImage indexed(10, 10, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
    indexed.fill(1);
    QImage deep(10, 10, QImage::Format_RGBA64);
    deep.fill(Qt::red);
    // RGB32 is a format the other tests write, so only the colour space can cause the refusal
    // here.
    QImage described = Picture(10, 10, QImage::Format_RGB32);
    described.setColorSpace(QColorSpace::DisplayP3);
    for (const QImage& picture : {grey, indexed, deep, described}) {
        // Empty bytes mean the refusal comes before the first write, not partway through a file.
        EXPECT_TRUE(Encoded(picture, {}, PngResult::Unsupported).isEmpty());
    }
}
