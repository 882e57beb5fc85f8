/*
 * Turns palette pictures into the bytes of BMP and ICO files, built in memory field by field in
 * little-endian order. Both formats share the same path: indexBits validates the indices and packs
 * them into rows, and infoHeaderAndPalette writes the header and colour table that go in front.
 * BmpFileBytes adds a file header, while IcoFileBytes adds a mask to each picture and a directory
 * ahead of them all. Sizes and offsets are taken from the finished blocks, so the pixel data is
 * packed before the headers are written. Input that does not fit the format throws
 * std::invalid_argument.
 */
#include "tools/IndexedPicture.h"

#include <QtEndian>

#include <stdexcept>
#include <utility>

namespace {
// 96 dots per inch, which is what the window is laid out for.
constexpr std::uint32_t PixelsPerMetre = 3780;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t FileHeaderSize = 14;

void appendU16(QByteArray& bytes, std::uint16_t value)
{
    char little[2];
    qToLittleEndian(value, little);
    bytes.append(little, 2);
}

void appendU32(QByteArray& bytes, std::uint32_t value)
{
    char little[4];
    qToLittleEndian(value, little);
    bytes.append(little, 4);
}

// Bitmap rows are padded to whole 32-bit words.
int rowBytes(int width, int bitsPerPixel)
{
    // Adding 31 before the division rounds up: 16 pixels at 1 bit give 47 / 32 = 1 word, 4 bytes,
    // and 16 pixels at 4 bits give 95 / 32 = 2 words, 8 bytes.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Rows bottom-up, the leftmost pixel in the most significant bits of its byte.
QByteArray packRows(int width, int height, int bitsPerPixel, auto valueAt)
{
    const int stride = rowBytes(width, bitsPerPixel);
    const int perByte = 8 / bitsPerPixel;
    // The zero fill is needed twice over: pixels are ORed into their bytes, and the padding at the
    // end of a row is never written.
    QByteArray bits(stride * height, '\0');
    for (int y = 0; y < height; ++y) {
        char* row = bits.data() + std::ptrdiff_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            // At 4 bits the shift is 4 for even x and 0 for odd x; at 1 bit it runs from 7 down to
            // 0. valueAt must return a value that fits in bitsPerPixel, or it would spill into the
            // neighbouring pixel.
            const int shift = 8 - bitsPerPixel * (x % perByte + 1);
            row[x / perByte] = char(std::uint8_t(row[x / perByte]) | std::uint8_t(valueAt(x, y) << shift));
        }
    }
    return bits;
}

QByteArray indexBits(const IndexedPicture& picture, int bitsPerPixel)
{
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8) {
        throw std::invalid_argument("bits per pixel must be 1, 4 or 8");
    }
    if (picture.palette.size() > (std::size_t(1) << bitsPerPixel)) {
        throw std::invalid_argument("palette too large for the bit depth");
    }
    // With the palette limit above, this also guarantees that each index fits in its bits, which
    // packRows relies on.
    for (std::uint8_t index : picture.indices) {
        if (index >= picture.palette.size()) {
            throw std::invalid_argument("pixel index outside the palette");
        }
    }
    return packRows(picture.width, picture.height, bitsPerPixel,
                    [&](int x, int y) { return unsigned(picture.index(x, y)); });
}

// An icon stores its height twice over: the colour bitmap and the mask below it.
QByteArray infoHeaderAndPalette(const IndexedPicture& picture, int bitsPerPixel, int storedHeight,
                                std::uint32_t imageSize, std::uint32_t paletteEntries)
{
    // The order and width of these fields are the format itself. They add up to InfoHeaderSize, 40
    // bytes, and a positive height tells readers that the rows run bottom-up, as packRows lays
    // them out.
    QByteArray bytes;
    appendU32(bytes, InfoHeaderSize);
    appendU32(bytes, std::uint32_t(picture.width));
    appendU32(bytes, std::uint32_t(storedHeight));
    appendU16(bytes, 1);
    appendU16(bytes, std::uint16_t(bitsPerPixel));
    appendU32(bytes, 0);
    appendU32(bytes, imageSize);
    appendU32(bytes, PixelsPerMetre);
    appendU32(bytes, PixelsPerMetre);
    appendU32(bytes, paletteEntries);
    appendU32(bytes, 0);
    for (std::uint32_t i = 0; i < paletteEntries; ++i) {
        // A short palette is filled up with black, so that the table has exactly the number of
        // entries the header announces and the pixel data starts where the offsets say.
        const QRgb colour = i < picture.palette.size() ? picture.palette[i] : qRgb(0, 0, 0);
        // Entries are stored as blue, green, red and a zero byte, the reverse of the usual order
        // of names.
        bytes.append(char(qBlue(colour)));
        bytes.append(char(qGreen(colour)));
        bytes.append(char(qRed(colour)));
        bytes.append('\0');
    }
    return bytes;
}
}

IndexedPicture::IndexedPicture(int width, int height, std::vector<QRgb> palette)
    : width(width)
    , height(height)
    , palette(std::move(palette))
    , indices(std::size_t(width) * std::size_t(height), 0)
{
}

QByteArray BmpFileBytes(const IndexedPicture& picture, int bitsPerPixel)
{
    const QByteArray bits = indexBits(picture, bitsPerPixel);
    const std::uint32_t paletteEntries = std::uint32_t(1) << bitsPerPixel;
    const QByteArray info
        = infoHeaderAndPalette(picture, bitsPerPixel, picture.height, std::uint32_t(bits.size()), paletteEntries);
    // Pixel data follows both headers and the full colour table: at 4 bits that is 14 + 40 + 16 *
    // 4 = 118.
    const std::uint32_t offset = FileHeaderSize + std::uint32_t(info.size());

    QByteArray bytes("BM");
    appendU32(bytes, offset + std::uint32_t(bits.size()));
    appendU32(bytes, 0);
    appendU32(bytes, offset);
    bytes.append(info);
    bytes.append(bits);
    return bytes;
}

QByteArray IcoFileBytes(const std::vector<IndexedPicture>& pictures)
{
    constexpr int IconBits = 4;
    constexpr std::uint32_t DirectorySize = 6;
    constexpr std::uint32_t EntrySize = 16;

    std::vector<QByteArray> images;
    for (const IndexedPicture& picture : pictures) {
        // The directory stores width and height in one byte each, so larger values would be cut
        // off there.
        if (picture.width > 255 || picture.height > 255) {
            throw std::invalid_argument("icon pictures must be smaller than 256 pixels");
        }
        // Under a set mask bit the screen is XORed with the colour, so a transparent pixel must be index 0, black.
        IndexedPicture masked = picture;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.isTransparent(x, y)) {
                    masked.setIndex(x, y, 0);
                }
            }
        }
        // Checked on the colour bits alone; the alpha byte of the entry does not matter.
        if (masked.palette.empty() || (masked.palette[0] & 0xffffffu) != 0) {
            throw std::invalid_argument("an icon's palette must start with black");
        }
        const QByteArray colourBits = indexBits(masked, IconBits);
        const QByteArray maskBits = packRows(picture.width, picture.height, 1,
                                             [&](int x, int y) { return picture.isTransparent(x, y) ? 1u : 0u; });
        // The height is doubled only in the header. For a 32 x 32 picture it says 64, and the
        // image size is 512 bytes of colour plus 128 of mask.
        QByteArray image = infoHeaderAndPalette(picture, IconBits, 2 * picture.height,
                                                std::uint32_t(colourBits.size() + maskBits.size()), 1u << IconBits);
        image.append(colourBits);
        image.append(maskBits);
        images.push_back(image);
    }

    QByteArray bytes;
    appendU16(bytes, 0);
    appendU16(bytes, 1); // icon, not cursor
    appendU16(bytes, std::uint16_t(pictures.size()));
    // The first image starts right after the directory. Two pictures give 6 + 2 * 16 = 38; if the
    // first is 32 x 32, its block takes 40 + 64 + 512 + 128 = 744 bytes and the second starts at
    // 782. The images must therefore be appended in the order of their entries.
    std::uint32_t offset = DirectorySize + EntrySize * std::uint32_t(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        bytes.append(char(pictures[i].width));
        bytes.append(char(pictures[i].height));
        bytes.append(char(1 << IconBits));
        bytes.append('\0');
        appendU16(bytes, 1);
        appendU16(bytes, IconBits);
        appendU32(bytes, std::uint32_t(images[i].size()));
        appendU32(bytes, offset);
        offset += std::uint32_t(images[i].size());
    }
    for (const QByteArray& image : images) {
        bytes.append(image);
    }
    return bytes;
}
