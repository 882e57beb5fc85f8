/*
 * Compares written picture files with the pictures they were made from and returns the differences
 * as readable messages. Each check first asks Qt for the format and decodes the file, returning at
 * once if that fails, since nothing after it could be compared. It then looks at the raw bytes for
 * what the decoded image does not reveal, such as bit depth, compression or the JPEG frame type,
 * and last at the pixels. BMP and icon pixels must match exactly, while JPEG pixels may be off by
 * the given tolerance.
 */
#include "tools/ReadBack.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace {
// A file that cannot be opened gives an empty array, which the bounds checks in u16At, u32At and
// jpegFrameKind then report as a mismatch.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns 32 bits so that the value for a read past the end, 0xffffffff, cannot be mistaken for a
// stored 16-bit number.
std::uint32_t u16At(const QByteArray& bytes, qsizetype offset)
{
    return offset + 2 <= bytes.size() ? qFromLittleEndian<std::uint16_t>(bytes.constData() + offset) : 0xffffffffu;
}

std::uint32_t u32At(const QByteArray& bytes, qsizetype offset)
{
    return offset + 4 <= bytes.size() ? qFromLittleEndian<std::uint32_t>(bytes.constData() + offset) : 0xffffffffu;
}

// Qt's readers do not tell the stored depth (a 4-bit BMP comes back as 8-bit indexed), so the header says it.
void checkInfoHeader(QStringList& problems, const QByteArray& bytes, qsizetype offset, int bitsPerPixel,
                     const QString& what)
{
    // Offsets count from the start of the header: its own size at 0, the bits per pixel at 14, the
    // compression at 16. Where the bytes are missing, the out-of-range value fails each of these
    // comparisons.
    if (u32At(bytes, offset) != 40) {
        problems << what + ": not a BITMAPINFOHEADER";
    }
    if (u16At(bytes, offset + 14) != std::uint32_t(bitsPerPixel)) {
        problems << what
                + QStringLiteral(": stored with %1 bits per pixel, not %2")
                      .arg(u16At(bytes, offset + 14))
                      .arg(bitsPerPixel);
    }
    if (u32At(bytes, offset + 16) != 0) {
        problems << what + ": compressed";
    }
}

QString at(int x, int y)
{
    return QStringLiteral("(%1, %2)").arg(x).arg(y);
}

void comparePixels(QStringList& problems, const QImage& read, const IndexedPicture& expected, const QString& what)
{
    // Without equal sizes the loop below could ask for pixels outside the read image.
    if (read.size() != QSize(expected.width, expected.height)) {
        problems << what + QStringLiteral(": read as %1 x %2").arg(read.width()).arg(read.height());
        return;
    }
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const QRgb pixel = read.pixel(x, y);
            // For a transparent pixel only the alpha counts; its colour is not compared.
            if (expected.isTransparent(x, y)) {
                if (qAlpha(pixel) != 0) {
                    problems << what + ": opaque at " + at(x, y);
                    return;
                }
                continue;
            }
            // pixel() returns the alpha along with the colour, so the palette entry is made fully
            // opaque before the comparison.
            const QRgb meant = expected.palette[expected.index(x, y)] | 0xff000000u;
            if (pixel != meant) {
                problems << what
                        + QStringLiteral(": pixel %1 reads as #%2, not #%3")
                              .arg(at(x, y))
                              .arg(pixel, 8, 16, QLatin1Char('0'))
                              .arg(meant, 8, 16, QLatin1Char('0'));
                // Stops at the first wrong pixel, so that a badly written picture gives one
                // message and not thousands.
                return;
            }
        }
    }
}

// Walks the markers up to the scan: a baseline file has a SOF0 frame and no other kind.
QString jpegFrameKind(const QByteArray& bytes)
{
    if (bytes.size() < 4 || std::uint8_t(bytes[0]) != 0xff || std::uint8_t(bytes[1]) != 0xd8) {
        return QStringLiteral("not a JPEG");
    }
    qsizetype offset = 2;
    QString kind = QStringLiteral("no frame");
    while (offset + 4 <= bytes.size() && std::uint8_t(bytes[offset]) == 0xff) {
        const std::uint8_t marker = std::uint8_t(bytes[offset + 1]);
        if (marker == 0xda) {
            break;
        }
        // The frame markers share their range with three that are not frames: 0xc4 (Huffman
        // tables), 0xc8 (reserved) and 0xcc (arithmetic coding). A progressive file has 0xc2 and
        // is reported as SOF2.
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            kind = marker == 0xc0 ? QStringLiteral("baseline") : QStringLiteral("SOF%1").arg(marker - 0xc0);
        }
        // The stored length is big-endian and counts its own two bytes but not the marker's two. A
        // segment with length 16 therefore moves the offset by 18.
        const int length = (std::uint8_t(bytes[offset + 2]) << 8) | std::uint8_t(bytes[offset + 3]);
        offset += 2 + length;
    }
    return kind;
}
}

QStringList CheckBmpFile(const QString& path, const IndexedPicture& expected, int bitsPerPixel)
{
    QStringList problems;
    QImageReader reader(path);
    if (reader.format() != "bmp") {
        return {path + ": Qt does not read it as a BMP"};
    }
    const QImage read = reader.read();
    if (read.isNull()) {
        return {path + ": " + reader.errorString()};
    }
    // The info header follows the 14 bytes of the BMP file header.
    checkInfoHeader(problems, fileBytes(path), 14, bitsPerPixel, path);
    comparePixels(problems, read, expected, path);
    return problems;
}

QStringList CheckIcoFile(const QString& path, const std::vector<IndexedPicture>& expected)
{
    QStringList problems;
    QImageReader reader(path);
    if (reader.format() != "ico") {
        return {path + ": Qt does not read it as an icon"};
    }
    // Checked before the loop, which pairs pictures by position: picture i of the file is held
    // against expected[i].
    if (reader.imageCount() != int(expected.size())) {
        return {path + QStringLiteral(": holds %1 pictures, not %2").arg(reader.imageCount()).arg(expected.size())};
    }
    const QByteArray bytes = fileBytes(path);
    for (int i = 0; i < int(expected.size()); ++i) {
        const QString what = path + QStringLiteral(" picture %1").arg(i);
        // A picture that cannot be reached or decoded is noted and skipped, so the others are
        // still checked.
        if (!reader.jumpToImage(i)) {
            problems << what + ": cannot be reached";
            continue;
        }
        const QImage read = reader.read();
        if (read.isNull()) {
            problems << what + ": " + reader.errorString();
            continue;
        }
        // The directory has a 6-byte head and 16 bytes per entry, so picture 1 has its entry at
        // 22. Within the entry, byte 2 is the colour count and bytes 12 to 15 say where the
        // picture's info header starts.
        const qsizetype entry = 6 + 16 * i;
        if (std::uint8_t(bytes[entry + 2]) != 16) {
            problems << what + ": its directory entry does not say 16 colours";
        }
        checkInfoHeader(problems, bytes, qsizetype(u32At(bytes, entry + 12)), 4, what);
        comparePixels(problems, read, expected[std::size_t(i)], what);
    }
    return problems;
}

QStringList CheckJpegFile(const QString& path, const QImage& source, int tolerance)
{
    QStringList problems;
    QImageReader reader(path);
    if (reader.format() != "jpeg") {
        return {path + ": Qt does not read it as a JPEG"};
    }
    const QImage read = reader.read();
    if (read.isNull()) {
        return {path + ": " + reader.errorString()};
    }
    if (read.size() != source.size()) {
        return {path + QStringLiteral(": read as %1 x %2").arg(read.width()).arg(read.height())};
    }
    if (read.isGrayscale() || read.depth() != 32) {
        problems << path + ": not read as 24-bit colour";
    }
    if (const QString kind = jpegFrameKind(fileBytes(path)); kind != QLatin1String("baseline")) {
        problems << path + ": frame is " + kind + ", not baseline";
    }
    // Smooth means no neighbour within two pixels differs from the pixel by more than EdgeStep in a channel: the
    // blocks of the JPEG smear the sharp edges, which are left out.
    constexpr int EdgeStep = 16;
    // The largest difference over the three channels, not their sum: (10, 0, 0) against (4, 3, 0)
    // gives 6.
    const auto difference = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    };
    // Judged on the source alone, so damage in the file cannot make a pixel count as an edge and
    // drop out of the comparison. Neighbours beyond the border are clamped to the nearest pixel
    // inside.
    const auto smooth = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int nx = std::clamp(x + dx, 0, source.width() - 1);
                const int ny = std::clamp(y + dy, 0, source.height() - 1);
                if (difference(source.pixel(nx, ny), source.pixel(x, y)) > EdgeStep) {
                    return false;
                }
            }
        }
        return true;
    };
    int worst = 0;
    QString worstAt;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (!smooth(x, y)) {
                continue;
            }
            const int error = difference(source.pixel(x, y), read.pixel(x, y));
            // Only a larger error replaces the worst one, so the message names the first pixel, in
            // reading order, that reaches it.
            if (error > worst) {
                worst = error;
                worstAt = at(x, y);
            }
        }
    }
    // The tolerance itself still passes: at 6, an error of 6 is accepted and 7 is reported.
    if (worst > tolerance) {
        problems << path + QStringLiteral(": a pixel away from the edges, at %1, is off by %2").arg(worstAt).arg(worst);
    }
    return problems;
}
