#include "video/AnimatedPngFile.h"

#include "engine/ColumnDrawing.h"
#include "engine/CoreCount.h"
#include "engine/TaskGroup.h"
#include "files/PictureMetadata.h"
#include "surface/ConvertedAlone.h"
#include "video/VideoBytes.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>

namespace {
std::uint32_t crcOf(const char* bytes, qsizetype size, std::uint32_t crc = 0xffffffffu)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> values{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) {
                c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            values[n] = c;
        }
        return values;
    }();
    for (qsizetype index = 0; index < size; ++index) {
        crc = table[(crc ^ std::uint8_t(bytes[index])) & 0xffu] ^ (crc >> 8);
    }
    return crc;
}

void appendNumber(QByteArray& bytes, std::uint32_t value)
{
    char big[4];
    qToBigEndian(value, big);
    bytes.append(big, 4);
}

void appendShort(QByteArray& bytes, std::uint16_t value)
{
    char big[2];
    qToBigEndian(value, big);
    bytes.append(big, 2);
}

QByteArray chunk(const char* type, const QByteArray& data)
{
    QByteArray bytes;
    appendNumber(bytes, std::uint32_t(data.size()));
    const qsizetype start = bytes.size();
    bytes.append(type, 4);
    bytes.append(data);
    appendNumber(bytes, crcOf(bytes.constData() + start, bytes.size() - start) ^ 0xffffffffu);
    return bytes;
}

// The rows of an RGB picture, each after its filter byte: "up", which costs nothing to choose and suits the
// sky and the ice, whose rows repeat the ones above.
QByteArray compressedRows(const QImage& picture)
{
    const QImage frame = ConvertedAlone(picture, QImage::Format_RGB888);
    const int rowBytes = frame.width() * 3;
    QByteArray filtered;
    filtered.resize(qsizetype(frame.height()) * (rowBytes + 1));
    char* out = filtered.data();
    for (int y = 0; y < frame.height(); ++y) {
        const uchar* row = frame.constScanLine(y);
        const uchar* above = y > 0 ? frame.constScanLine(y - 1) : nullptr;
        *out++ = above != nullptr ? 2 : 0;
        for (int x = 0; x < rowBytes; ++x) {
            *out++ = char(above != nullptr ? uchar(row[x] - above[x]) : row[x]);
        }
    }
    // qCompress writes the zlib stream after four bytes of length of its own. Level 1 is several times faster
    // than the default and loses a few percent of size on these pictures.
    return qCompress(filtered, 1).mid(4);
}

class AnimatedPngFile final : public VideoFile {
public:
    AnimatedPngFile(VideoBytes& bytes, QSize size, int fps)
        : bytes_(bytes)
        , size_(size)
        , fps_(fps)
        , inFlight_(std::size_t(std::clamp(CoreCount(), 1, 8)))
    {
    }


    QString open(const QByteArray& description)
    {
        QByteArray header("\x89PNG\r\n\x1a\n", 8);
        QByteArray size;
        appendNumber(size, std::uint32_t(size_.width()));
        appendNumber(size, std::uint32_t(size_.height()));
        size.append("\x08\x02\x00\x00\x00", 5); // 8 bits a channel, RGB, deflate, no interlace
        header += chunk("IHDR", size);
        countAt_ = header.size();
        header += animationControl(0);
        if (!description.isEmpty()) {
            // iTXt, uncompressed: the text is UTF-8, and Qt's reader gives it back under its key.
            header += chunk("iTXt", PictureDescriptionKey.toLatin1() + QByteArray("\0\0\0\0\0", 5) + description);
        }
        return write(header);
    }

    QString add(const QImage& picture) override
    {
        if (const QString problem = FrameSizeProblem(picture.size(), size_); !problem.isEmpty()) {
            return problem;
        }
        // Each frame a task of its own, packed on a worker beside the next frames' drawing, or here when it is
        // waited for and no worker took it.
        auto pending = std::make_unique<PendingFrame>();
        pending->picture = picture;
        PendingFrame& frame = *pending;
        pending->packing = std::make_unique<TaskGroup>(1, DrawingPriority::AnimationFrame, [&frame](int) {
            frame.rows = compressedRows(frame.picture);
            frame.picture = QImage();
        });
        pending_.push_back(std::move(pending));
        while (pending_.size() >= inFlight_) {
            const QString reason = writeOldest();
            if (!reason.isEmpty()) {
                return reason;
            }
        }
        return QString();
    }

    QString finish() override
    {
        while (!pending_.empty()) {
            const QString reason = writeOldest();
            if (!reason.isEmpty()) {
                return reason;
            }
        }
        QString reason = write(chunk("IEND", QByteArray()));
        // The number of frames is known only now.
        const QByteArray control = animationControl(frames_);
        if (reason.isEmpty() && !bytes_.write(countAt_, control.constData(), control.size())) {
            reason = bytes_.failure();
        }
        return reason;
    }

private:
    QByteArray animationControl(std::uint32_t frames) const
    {
        QByteArray control;
        appendNumber(control, frames);
        appendNumber(control, 0); // played on and on
        return chunk("acTL", control);
    }

    QString writeOldest()
    {
        pending_.front()->packing->waitForAll();
        const QByteArray rows = std::move(pending_.front()->rows);
        pending_.pop_front();
        QByteArray control;
        appendNumber(control, sequence_++);
        appendNumber(control, std::uint32_t(size_.width()));
        appendNumber(control, std::uint32_t(size_.height()));
        appendNumber(control, 0);
        appendNumber(control, 0);
        appendShort(control, 1);
        appendShort(control, std::uint16_t(fps_));
        control.append("\x00\x00", 2); // nothing disposed, nothing blended: every frame is whole
        QByteArray bytes = chunk("fcTL", control);
        if (frames_ == 0) {
            bytes += chunk("IDAT", rows);
        } else {
            QByteArray data;
            appendNumber(data, sequence_++);
            data += rows;
            bytes += chunk("fdAT", data);
        }
        ++frames_;
        return write(bytes);
    }

    QString write(const QByteArray& bytes)
    {
        if (!bytes_.write(end_, bytes.constData(), bytes.size())) {
            return bytes_.failure();
        }
        end_ += bytes.size();
        return QString();
    }

    VideoBytes& bytes_;
    qint64 end_ = 0;
    QSize size_;
    int fps_;
    std::size_t inFlight_;
    struct PendingFrame {
        QImage picture;
        QByteArray rows;
        std::unique_ptr<TaskGroup> packing; // last, so that it ends before what its task writes
    };
    std::deque<std::unique_ptr<PendingFrame>> pending_;
    qint64 countAt_ = 0;
    std::uint32_t sequence_ = 0;
    std::uint32_t frames_ = 0;
};
}

OpenedVideoFile OpenAnimatedPngFile(VideoBytes& bytes, QSize size, int fps, const QByteArray& description)
{
    auto file = std::make_unique<AnimatedPngFile>(bytes, size, fps);
    const QString reason = file->open(description);
    if (!reason.isEmpty()) {
        return {nullptr, reason};
    }
    return {std::move(file), QString()};
}
