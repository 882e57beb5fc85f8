#include "files/PngEncoder.h"
#include "surface/ConvertedAlone.h"

#include <QColorSpace>
#include <QPixelFormat>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace {
constexpr qsizetype MinStripBytes = 32 << 10;
constexpr qsizetype MaxStripBytes = 256 << 10;

using Bytes = PngBytes;

void putBigEndian(Bytes& bytes, uint32_t value)
{
    const unsigned char word[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                   static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    bytes.insert(bytes.end(), word, word + 4);
}

// A whole chunk: length, type, data and the CRC of type and data.
Bytes chunk(const char* type, const unsigned char* data, size_t size)
{
    Bytes bytes;
    bytes.reserve(size + 12);
    putBigEndian(bytes, uint32_t(size));
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data, data + size);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (size > 0) { // with no data, zlib answers its initial value
        crc = crc32_z(crc, data, size);
    }
    putBigEndian(bytes, uint32_t(crc));
    return bytes;
}

Bytes chunk(const char* type, const Bytes& data)
{
    return chunk(type, data.data(), data.size());
}

Bytes compressed(const QByteArray& text)
{
    uLongf size = compressBound(uLong(text.size()));
    Bytes bytes(size);
    if (compress2(bytes.data(), &size, reinterpret_cast<const Bytef*>(text.constData()), uLong(text.size()),
                  Z_DEFAULT_COMPRESSION)
        != Z_OK) {
        throw std::bad_alloc();
    }
    bytes.resize(size);
    return bytes;
}

// As Qt's own writer keeps them, so that its reader and libpng's give back the same texts.
Bytes textChunk(const QString& key, const QString& value)
{
    const QByteArray name = key.left(79).toLatin1();
    Bytes data(name.begin(), name.end());
    data.push_back(0);
    const bool latin1 = std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 256; });
    if (!latin1) {
        const QByteArray utf8 = value.toUtf8();
        data.insert(data.end(), {0, 0, 0, 0}); // not compressed, no method, no language, no translated key
        data.insert(data.end(), utf8.begin(), utf8.end());
        return chunk("iTXt", data);
    }
    const QByteArray text = value.toLatin1();
    if (text.size() > 40) {
        data.push_back(0); // deflate
        const Bytes packed = compressed(text);
        data.insert(data.end(), packed.begin(), packed.end());
        return chunk("zTXt", data);
    }
    data.insert(data.end(), text.begin(), text.end());
    return chunk("tEXt", data);
}

struct Layout {
    QImage::Format rowFormat;
    int bytesPerPixel;
    qsizetype rowBytes; // filtered, with the filter's byte
};

// One strip's IDAT chunk, and what the zlib stream's end needs of it.
struct PackedStrip {
    Bytes chunk;
    uLong adler = 1;
    qsizetype rawSize = 0;
};

void filterRow(PngSettings::Filter filter, const unsigned char* row, const unsigned char* above, qsizetype size,
               int bytesPerPixel, unsigned char* out)
{
    switch (filter) {
    case PngSettings::Filter::None:
        *out++ = 0;
        std::memcpy(out, row, size_t(size));
        return;
    case PngSettings::Filter::Sub:
        *out++ = 1;
        std::memcpy(out, row, size_t(std::min<qsizetype>(bytesPerPixel, size)));
        for (qsizetype i = bytesPerPixel; i < size; ++i) {
            out[i] = static_cast<unsigned char>(row[i] - row[i - bytesPerPixel]);
        }
        return;
    case PngSettings::Filter::Up:
        *out++ = 2;
        for (qsizetype i = 0; i < size; ++i) {
            out[i] = static_cast<unsigned char>(row[i] - (above != nullptr ? above[i] : 0));
        }
        return;
    }
}

// Fills in the length and the type of the chunk whose data runs from out[8] to out[dataEnd], and its CRC after it.
void sealChunk(Bytes& out, size_t dataEnd, const char* type)
{
    out.resize(dataEnd + 4);
    const size_t dataSize = dataEnd - 8;
    out[0] = static_cast<unsigned char>(dataSize >> 24);
    out[1] = static_cast<unsigned char>(dataSize >> 16);
    out[2] = static_cast<unsigned char>(dataSize >> 8);
    out[3] = static_cast<unsigned char>(dataSize);
    std::memcpy(out.data() + 4, type, 4);
    const uLong crc = crc32_z(0, out.data() + 4, dataEnd - 4);
    out[dataEnd] = static_cast<unsigned char>(crc >> 24);
    out[dataEnd + 1] = static_cast<unsigned char>(crc >> 16);
    out[dataEnd + 2] = static_cast<unsigned char>(crc >> 8);
    out[dataEnd + 3] = static_cast<unsigned char>(crc);
}

// The rows from first to end of picture, filtered and deflated into out from out[at] on, after the zlib stream's
// header when withHeader; the end of out's data is returned, and strip gets the rows' check. A strip that is not
// the last ends on a byte with an empty stored block, where the next strip's data begins.
size_t deflateRows(const QImage& picture, const Layout& layout, const PngSettings& settings, int first, int end,
                   bool withHeader, bool last, Bytes& out, size_t at, PackedStrip& strip)
{
    // The rows of the strip, and the one above for the Up filter, in the file's pixel layout.
    const int from = first > 0 && settings.filter == PngSettings::Filter::Up ? first - 1 : first;
    const QImage view(picture.constScanLine(from), picture.width(), end - from, picture.bytesPerLine(),
                      picture.format());
    const QImage rows = ConvertedAlone(view, layout.rowFormat);
    if (rows.isNull()) {
        throw std::bad_alloc();
    }
    const qsizetype pixelBytes = layout.rowBytes - 1;
    Bytes filtered(size_t(layout.rowBytes) * size_t(end - first));
    for (int y = first; y < end; ++y) {
        const unsigned char* above = y > 0 && y > from ? rows.constScanLine(y - from - 1) : nullptr;
        filterRow(settings.filter, rows.constScanLine(y - from), above, pixelBytes, layout.bytesPerPixel,
                  filtered.data() + size_t(y - first) * size_t(layout.rowBytes));
    }

    z_stream stream{};
    // Raw deflate: the stream's header and its check are written by the callers, once for the whole picture.
    if (deflateInit2(&stream, settings.level, Z_DEFLATED, -15, 8, settings.strategy) != Z_OK) {
        throw std::bad_alloc();
    }
    strip.rawSize = qsizetype(filtered.size());
    strip.adler = adler32_z(1, filtered.data(), filtered.size());
    const size_t header = withHeader ? 2 : 0;
    // The data and, after it, 5 bytes of the flush's empty block and room for a check and a CRC.
    out.resize(at + header + deflateBound(&stream, uLong(filtered.size())) + 16);
    if (withHeader) {
        out[at] = 0x78; // deflate, 32 KB window
        out[at + 1] = 0x01; // the fastest level; the check bits make 0x7801 a multiple of 31
    }
    stream.next_in = filtered.data();
    stream.avail_in = uInt(filtered.size());
    stream.next_out = out.data() + at + header;
    stream.avail_out = uInt(out.size() - at - header);
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        const int status = deflate(&stream, flush);
        const bool done = flush == Z_FINISH ? status == Z_STREAM_END
                                            : status == Z_BUF_ERROR || (status == Z_OK && stream.avail_out != 0);
        if (done) {
            break;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            deflateEnd(&stream);
            throw std::bad_alloc();
        }
        const size_t used = out.size() - stream.avail_out;
        out.resize(out.size() * 2);
        stream.next_out = out.data() + used;
        stream.avail_out = uInt(out.size() - used);
    }
    const size_t dataEnd = out.size() - stream.avail_out;
    deflateEnd(&stream);
    return dataEnd;
}

PackedStrip packStrip(const QImage& picture, const Layout& layout, const PngSettings& settings, int first, int end,
                      bool firstStrip, bool lastStrip)
{
    PackedStrip strip;
    // After the chunk's length and type.
    const size_t dataEnd
        = deflateRows(picture, layout, settings, first, end, firstStrip, lastStrip, strip.chunk, 8, strip);
    sealChunk(strip.chunk, dataEnd, "IDAT");
    return strip;
}

Layout layoutOf(const QImage& picture)
{
    const bool alpha = picture.hasAlphaChannel();
    return {alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888, alpha ? 4 : 3,
            1 + qsizetype(picture.width()) * (alpha ? 4 : 3)};
}

Bytes headOf(QSize size, bool alpha)
{
    static const unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes head(Signature, Signature + sizeof Signature);
    Bytes header;
    putBigEndian(header, uint32_t(size.width()));
    putBigEndian(header, uint32_t(size.height()));
    header.insert(header.end(), {8, static_cast<unsigned char>(alpha ? 6 : 2), 0, 0, 0});
    const Bytes headerChunk = chunk("IHDR", header);
    head.insert(head.end(), headerChunk.begin(), headerChunk.end());
    return head;
}

bool put(QIODevice& device, const Bytes& bytes)
{
    return device.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

}

PngResult WritePng(QIODevice& device, const QImage& picture, const PngSettings& settings)
{
    const QPixelFormat::ColorModel model = picture.pixelFormat().colorModel();
    if (picture.isNull() || picture.depth() > 32 || (model != QPixelFormat::RGB && model != QPixelFormat::BGR)
        || picture.colorSpace().isValid()) {
        return PngResult::Unsupported;
    }
    const Layout layout = layoutOf(picture);
    Bytes head = headOf(picture.size(), picture.hasAlphaChannel());
    if (picture.dotsPerMeterX() > 0 || picture.dotsPerMeterY() > 0) {
        Bytes resolution;
        putBigEndian(resolution, uint32_t(std::max(0, picture.dotsPerMeterX())));
        putBigEndian(resolution, uint32_t(std::max(0, picture.dotsPerMeterY())));
        resolution.push_back(1); // per metre
        const Bytes resolutionChunk = chunk("pHYs", resolution);
        head.insert(head.end(), resolutionChunk.begin(), resolutionChunk.end());
    }
    for (const QString& key : picture.textKeys()) {
        const Bytes text = textChunk(key, picture.text(key));
        head.insert(head.end(), text.begin(), text.end());
    }
    if (!put(device, head)) {
        return PngResult::Failed;
    }

    const qsizetype rawBytes = layout.rowBytes * picture.height();
    const int cores = settings.threads > 0 ? settings.threads
        : settings.tasks != nullptr        ? settings.tasks->threads()
                                           : 1;
    const qsizetype stripBytes = settings.stripBytes > 0
        ? settings.stripBytes
        : std::clamp<qsizetype>(rawBytes / (2 * qsizetype(cores)), MinStripBytes, MaxStripBytes);
    const int strips = int(std::clamp<qsizetype>(rawBytes / stripBytes, 1, picture.height()));
    const int rowsPerStrip = (picture.height() + strips - 1) / strips;
    const int stripCount = (picture.height() + rowsPerStrip - 1) / rowsPerStrip;
    const int threads = std::min(cores, stripCount);

    uLong adler = 1;
    bool written = true;
    std::vector<std::optional<PackedStrip>> packed(static_cast<std::size_t>(stripCount));
    const auto pack = [&](int index) {
        const int first = index * rowsPerStrip;
        const int end = std::min(picture.height(), first + rowsPerStrip);
        packed[std::size_t(index)]
            = packStrip(picture, layout, settings, first, end, index == 0, index == stripCount - 1);
    };
    // In order as they are packed, a few ahead of the one being written, so that the packed bytes waiting stay few.
    const auto write = [&](int index) {
        const PackedStrip strip = std::move(*packed[std::size_t(index)]);
        packed[std::size_t(index)].reset();
        adler = adler32_combine(adler, strip.adler, z_off_t(strip.rawSize));
        written = put(device, strip.chunk);
        return written;
    };
    const TasksInTurn inTurn;
    const TaskRunner& tasks = settings.tasks != nullptr && threads > 1 ? *settings.tasks : inTurn;
    try {
        tasks.runInOrder(stripCount, pack, write, 2 * threads);
    } catch (const std::bad_alloc&) {
        return PngResult::OutOfMemory;
    }
    if (!written) {
        return PngResult::Failed;
    }
    // The stream's check, in a chunk of its own: it covers every strip.
    Bytes check;
    putBigEndian(check, uint32_t(adler));
    Bytes tail = chunk("IDAT", check);
    const Bytes end = chunk("IEND", nullptr, 0);
    tail.insert(tail.end(), end.begin(), end.end());
    return put(device, tail) ? PngResult::Written : PngResult::Failed;
}

PngBytes PngChunk(const char* type, const PngBytes& data)
{
    return chunk(type, data);
}

PngBytes PngHead(QSize size)
{
    return headOf(size, false);
}

PngBytes PngTextChunk(const QString& key, const QString& value)
{
    return textChunk(key, value);
}

PngBytes PngImageChunk(const char* type, const PngBytes& prefix, const QImage& picture, const PngSettings& settings)
{
    if (picture.isNull()) {
        throw std::bad_alloc();
    }
    PackedStrip rows;
    Bytes& out = rows.chunk;
    const size_t at = 8 + prefix.size();
    const size_t dataEnd
        = deflateRows(picture, layoutOf(picture), settings, 0, picture.height(), true, true, out, at, rows);
    std::copy(prefix.begin(), prefix.end(), out.begin() + 8);
    // The stream's check closes it, inside the same chunk.
    out[dataEnd] = static_cast<unsigned char>(rows.adler >> 24);
    out[dataEnd + 1] = static_cast<unsigned char>(rows.adler >> 16);
    out[dataEnd + 2] = static_cast<unsigned char>(rows.adler >> 8);
    out[dataEnd + 3] = static_cast<unsigned char>(rows.adler);
    sealChunk(out, dataEnd + 4, type);
    return out;
}
