/*
 * The built tool is run as a separate process, and the files it leaves in a temporary folder are
 * read back and compared. Two tests feed it icons put together byte by byte by makeIco, whose
 * pixels are known exactly; the other two feed it the project's own icon. In each, runTool has to
 * return before themeIcon reads a picture, as it waits for the process to end. The SVG is checked
 * through an outside renderer, against the PNG of 256.
 */
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// make-theme-icons turns the window icon into the hicolor theme of the desktop entry: the 16 and 32 pictures as
// they are, 64 enlarged from the 32 pixel for pixel, 48, 128, 256 and the SVG drawn from its lines.
namespace {

// The directory macros must be quoted string literals, since they are joined to the rest of the
// path at compile time. The paths then hold from any working directory if the macros are absolute.
const QString Tool = QStringLiteral(ICEBERG_BINARY_DIR "/make-theme-icons");
const QString Asset = QStringLiteral(ICEBERG_SOURCE_DIR "/assets/iceberg.ico");

// The lowest byte goes first whatever the host's own order: 40 in four bytes gives 28 00 00 00 in
// hexadecimal. A size above 4 would shift past the 32 bits of the value.
void appendLittleEndian(QByteArray& bytes, quint32 value, int size)
{
    for (int byte = 0; byte < size; ++byte) {
        bytes.append(char((value >> (8 * byte)) & 0xff));
    }
}

// An ICO of opaque 32-bit pictures, in the given order.
QByteArray makeIco(const std::vector<QImage>& pictures)
{
    // The bodies are built before the directory, because each directory entry states its body's
    // length and offset.
    std::vector<QByteArray> bodies;
    for (const QImage& picture : pictures) {
        QByteArray body;
        // Only the width is read, so the pictures must be square.
        const int size = picture.width();
        // The header's own length: 16 bytes up to the bit depth and six fields of 4 make 40.
        appendLittleEndian(body, 40, 4);
        appendLittleEndian(body, quint32(size), 4);
        appendLittleEndian(body, quint32(2 * size), 4); // colour rows and mask rows
        appendLittleEndian(body, 1, 2);
        appendLittleEndian(body, 32, 2);
        for (int field = 0; field < 6; ++field) {
            appendLittleEndian(body, 0, 4);
        }
        // Rows are stored from the bottom up, as a bitmap with a positive height has them.
        for (int y = size - 1; y >= 0; --y) {
            for (int x = 0; x < size; ++x) {
                // Lowest byte first, the pixel goes out as blue, green, red, alpha.
                appendLittleEndian(body, picture.pixel(x, y) | 0xff000000u, 4);
            }
        }
        // The mask has one bit a pixel, and its rows are padded to whole groups of 4 bytes. Widths
        // 16 and 32 both give 4, so the masks take 64 and 128 bytes; their zero bits mask nothing
        // out.
        const int maskRowBytes = (size + 31) / 32 * 4;
        body.append(QByteArray(maskRowBytes * size, '\0'));
        bodies.push_back(body);
    }

    QByteArray ico;
    appendLittleEndian(ico, 0, 2);
    appendLittleEndian(ico, 1, 2);
    appendLittleEndian(ico, quint32(pictures.size()), 2);
    // The first body follows the 6 bytes of the file header and 16 for each entry. With two
    // pictures that is 38; if the first is the 32, its body is 40 + 4096 + 128 = 4264 bytes and
    // the second starts at 4302.
    quint32 offset = 6 + 16 * quint32(pictures.size());
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        const int size = pictures[index].width();
        // Width and height have one byte each, enough for the 16 and 32 used here.
        ico.append(char(size));
        ico.append(char(size));
        ico.append(char(0));
        ico.append(char(0));
        appendLittleEndian(ico, 1, 2);
        appendLittleEndian(ico, 32, 2);
        appendLittleEndian(ico, quint32(bodies[index].size()), 4);
        appendLittleEndian(ico, offset, 4);
        offset += quint32(bodies[index].size());
    }
    // The bodies must follow in the order of the entries, or the offsets would point at the wrong
    // pictures.
    for (const QByteArray& body : bodies) {
        ico.append(body);
    }
    return ico;
}

// Every pixel of the 32 its own colour, so a wrong source pixel or a blend shows.
QImage gradient32()
{
    QImage picture(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            picture.setPixel(x, y, qRgb(x * 8, y * 8, 100));
        }
    }
    return picture;
}

// Pure red and blue in turn: any blend of neighbours shows, and so does a 16 made from gradient32,
// whose blue is 100 everywhere.
QImage checker16()
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            picture.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        }
    }
    return picture;
}

// A missing or unreadable file gives a null image, so it fails the callers' checks of size or
// pixels.
QImage themeIcon(const QString& folder, int size)
{
    return QImage(QStringLiteral("%1/%2x%2/apps/iceberg.png").arg(folder).arg(size))
        .convertToFormat(QImage::Format_ARGB32);
}

// Gives the tool's exit code, or -1 if it did not start, crashed or ran past 30 seconds. So 0
// means that it ran to its end and reported success.
int runTool(const QString& icon, const QString& folder)
{
    QProcess tool;
    tool.start(Tool, {icon, folder});
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return tool.exitCode();
}

// Both sides are brought to one format first, so that only the colours and alpha count, not how a
// file happened to store them.
bool samePixels(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

}

TEST(ThemeIconsTest, SizesComeFromTheIcoPicturesByTheirSize)
{
    struct Case {
        const char* name;
        std::vector<QImage> pictures;
        bool has16;
    };
    const Case cases[] = {
        {"32 before 16", {gradient32(), checker16()}, true},
        {"16 before 32", {checker16(), gradient32()}, true},
        {"32 alone", {gradient32()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a picture left by the one before cannot stand in for one
        // the tool failed to write.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString icon = folder.filePath("icon.ico");
        QFile file(icon);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(makeIco(c.pictures));
        // Closing writes out what is still buffered, which the tool, another process, could not
        // see otherwise.
        file.close();
        const QString theme = folder.filePath("hicolor");

        ASSERT_EQ(runTool(icon, theme), 0);

        const QImage large = gradient32();
        EXPECT_TRUE(samePixels(themeIcon(theme, 32), large));
        const QImage small = themeIcon(theme, 16);
        ASSERT_EQ(small.size(), QSize(16, 16));
        // Without a 16 in the ICO only the size of the small picture is fixed, not its pixels.
        if (c.has16) {
            EXPECT_TRUE(samePixels(small, checker16()));
        }

        const QImage scaled = themeIcon(theme, 64);
        // The size must hold before the loop reads pixels up to (63, 63).
        ASSERT_EQ(scaled.size(), QSize(64, 64));
        int wrong = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Each source pixel fills a block of two by two: (10, 6) and (11, 7) both come
                // from (5, 3).
                wrong += scaled.pixel(x, y) != large.pixel(x / 2, y / 2);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ThemeIconsTest, RefusesAnIconWithoutA32Picture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* name;
        QByteArray contents;
    };
    const Case cases[] = {
        {"16 alone", makeIco({checker16()})},
        {"not an icon", QByteArray("no pictures here")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the name keeps each one's icon and theme apart.
        const QString icon = folder.filePath(QString::fromUtf8(c.name) + ".ico");
        QFile file(icon);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.contents);
        file.close();
        const QString theme = folder.filePath(QString::fromUtf8(c.name));
        EXPECT_NE(runTool(icon, theme), 0);
        // A refusal must also leave no 32 picture behind.
        EXPECT_FALSE(QFile::exists(theme + "/32x32/apps/iceberg.png"));
    }
}

// The window's own icon: whatever pictures it has, the theme shows its 32 unchanged.
TEST(ThemeIconsTest, ThemeOfTheWindowIcon)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString theme = folder.filePath("hicolor");
    ASSERT_EQ(runTool(Asset, theme), 0);

    QImageReader reader(Asset);
    // If the reader found no pictures, the loop would check nothing and still pass; this makes a
    // 32 compulsory.
    bool found32 = false;
    for (int index = 0; index < reader.imageCount(); ++index) {
        ASSERT_TRUE(reader.jumpToImage(index));
        const QImage picture = reader.read();
        // Pictures of other sizes in the icon are passed over.
        if (picture.size() == QSize(32, 32) || picture.size() == QSize(16, 16)) {
            found32 = found32 || picture.width() == 32;
            EXPECT_TRUE(samePixels(themeIcon(theme, picture.width()), picture)) << picture.width();
        }
    }
    EXPECT_TRUE(found32);
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        EXPECT_EQ(themeIcon(theme, size).size(), QSize(size, size)) << size;
    }
}

// The sizes above 32 but its double are the same flake as the 32, drawn smooth: the pixels over each of the 32's
// pixels cover it where the 32 has ice or rim, the edges are blended rather than stepped, the core is white, and the
// SVG draws the same.
TEST(ThemeIconsTest, TheLargeSizesAreTheFlakeDrawnSmooth)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString theme = folder.filePath("hicolor");
    ASSERT_EQ(runTool(Asset, theme), 0);
    const QImage small = themeIcon(theme, 32);
    for (const int size : {48, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage large = themeIcon(theme, size);
        ASSERT_EQ(large.size(), QSize(size, size));
        // Each pixel counted under the 32's pixel its left or top edge lies over: at 48, one or two to a pixel.
        int alpha[32][32] = {};
        // The sums need their own counts because 48 is no multiple of 32: columns 0 to 5 fall
        // under 0, 0, 1, 2, 2, 3, so a small pixel gets 1, 2 or 4 large ones. At 128 each gets 16,
        // at 256 each gets 64.
        int count[32][32] = {};
        int blended = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const int a = qAlpha(large.pixel(x, y));
                alpha[y * 32 / size][x * 32 / size] += a;
                ++count[y * 32 / size][x * 32 / size];
                // Alpha strictly between the ends marks a softened edge; a picture merely enlarged
                // from hard pixels would have none.
                blended += a > 0 && a < 255;
            }
        }
        int agree = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Comparing the sum with 128 times the count asks whether the mean alpha is at
                // least 128, without a division: four pixels need 512. Agreement counts both where
                // the two are covered and where neither is.
                agree += (alpha[y][x] >= 128 * count[y][x]) == (qAlpha(small.pixel(x, y)) >= 128);
            }
        }
        // At least 921 of the 1024 pixels must agree, which leaves room for edges that cut through
        // a pixel.
        EXPECT_GE(agree, 32 * 32 * 9 / 10);
        // The bound grows with the size, as the length of an outline does.
        EXPECT_GT(blended, size);
        // The core is read just above and left of the middle: at 23, 62 and 124 for the three
        // sizes.
        EXPECT_EQ(large.pixel(size * 31 / 64, size * 31 / 64), qRgb(255, 255, 255));
        EXPECT_EQ(qAlpha(large.pixel(0, size - 1)), 0);
        // The upright arm is cyan along its middle.
        EXPECT_EQ(large.pixel(size * 31 / 64, size / 8), qRgb(0, 255, 255));
    }
    const QString svg = theme + "/scalable/apps/iceberg.svg";
    ASSERT_TRUE(QFile::exists(svg));
    // Without the renderer the test fails rather than being skipped.
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    ASSERT_FALSE(rsvg.isEmpty()) << "scripts/setup.sh installs librsvg2-bin";
    const QString rendered = folder.filePath("svg.png");
    QProcess convert;
    // Rendered at 256 by 256 so that it can be compared with the PNG pixel for pixel.
    convert.start(rsvg, {QStringLiteral("-w"), QStringLiteral("256"), QStringLiteral("-h"), QStringLiteral("256"),
                         svg, QStringLiteral("-o"), rendered});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const QImage fromSvg = QImage(rendered).convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = themeIcon(theme, 256);
    ASSERT_EQ(fromSvg.size(), drawn.size());
    int differ = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const QRgb a = fromSvg.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            // A pixel counts once, however many of the compared channels are off by more than 64.
            // The margin allows for two renderers softening the same edge differently.
            differ += std::abs(qAlpha(a) - qAlpha(b)) > 64 || std::abs(qBlue(a) - qBlue(b)) > 64
                || std::abs(qGreen(a) - qGreen(b)) > 64;
        }
    }
    // The limit works out at 655, so at most 654 of the 65536 pixels may differ.
    EXPECT_LT(differ, 256 * 256 / 100);
}
