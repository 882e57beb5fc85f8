#include "video/AnimatedPngFile.h"

#include "engine/ColumnDrawing.h"
#include "engine/CoreCount.h"
#include "engine/TaskGroup.h"
#include "files/PictureMetadata.h"
#include "files/PngEncoder.h"
#include "surface/ConvertedAlone.h"
#include "video/ChangedRectangle.h"
#include "video/VideoBytes.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>

namespace {
void appendNumber(PngBytes& bytes, std::uint32_t value)
{
    bytes.insert(bytes.end(), {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                               static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)});
}

void appendShort(PngBytes& bytes, std::uint16_t value)
{
    bytes.insert(bytes.end(), {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)});
}

void append(PngBytes& bytes, const PngBytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}
}

// One a core, a few at most, and fewer as they grow, since each holds its picture until it is written (a frame at
// scale 16 is 280 MB; one at a time packs in a second or two, beside the 15 s of its drawing).
std::size_t AnimatedPngFramesPacked(QSize size)
{
    constexpr qint64 PendingBytes = qint64(256) << 20;
    const qint64 frameBytes = std::max<qint64>(qint64(size.width()) * size.height() * 4, 1);
    return std::size_t(std::clamp<qint64>(PendingBytes / frameBytes, 1, std::clamp(CoreCount(), 1, 8)));
}

namespace {
class AnimatedPngFile final : public VideoFile {
public:
    AnimatedPngFile(VideoBytes& bytes, QSize size, int fps)
        : bytes_(bytes)
        , size_(size)
        , fps_(fps)
        , inFlight_(AnimatedPngFramesPacked(size))
    {
    }

    QString open(const QByteArray& description)
    {
        PngBytes header = PngHead(size_);
        countAt_ = qint64(header.size());
        append(header, animationControl(0));
        if (!description.isEmpty()) {
            append(header, PngTextChunk(PictureDescriptionKey, QString::fromUtf8(description)));
        }
        return write(header);
    }

    QString add(const QImage& picture) override
    {
        if (const QString problem = FrameSizeProblem(picture.size(), size_); !problem.isEmpty()) {
            return problem;
        }
        // Each frame a task of its own, packed on a worker beside the next frames' drawing, or here when it is
        // waited for and no worker took it. It stores what changed since the frame before: the sky and the sea
        // stand still.
        auto pending = std::make_unique<PendingFrame>();
        pending->picture = ConvertedAlone(picture, QImage::Format_RGB32);
        if (pending->picture.isNull()) {
            throw std::bad_alloc();
        }
        pending->previous = previous_;
        previous_ = pending->picture;
        pending->sequence = sequence_;
        sequence_ += pending->previous.isNull() ? 1 : 2; // an fcTL, and an fdAT after the first frame's IDAT
        PendingFrame& frame = *pending;
        pending->packing = std::make_unique<TaskGroup>(1, DrawingPriority::AnimationFrame, [this, &frame](int) {
            // The frame before goes once it has told what changed, before the packing: a large animation holds
            // one frame fewer.
            frame.whole = frame.previous.isNull();
            frame.changed = frame.whole ? frame.picture.rect() : ChangedRectangle(frame.previous, frame.picture);
            frame.previous = QImage();
            frame.chunks = frameChunks(frame);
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
        previous_ = QImage();
        while (!pending_.empty()) {
            const QString reason = writeOldest();
            if (!reason.isEmpty()) {
                return reason;
            }
        }
        QString reason = write(PngChunk("IEND", {}));
        // The number of frames is known only now.
        const PngBytes control = animationControl(frames_);
        if (reason.isEmpty()
            && !bytes_.write(countAt_, reinterpret_cast<const char*>(control.data()), qint64(control.size()))) {
            reason = bytes_.failure();
        }
        return reason;
    }

private:
    struct PendingFrame {
        QImage picture;
        QImage previous; // null for the first frame, which is whole
        bool whole = false;
        QRect changed;
        std::uint32_t sequence = 0;
        PngBytes chunks;
        std::unique_ptr<TaskGroup> packing; // last, so that it ends before what its task writes
    };

    PngBytes animationControl(std::uint32_t frames) const
    {
        PngBytes control;
        appendNumber(control, frames);
        appendNumber(control, 0); // played on and on
        return PngChunk("acTL", control);
    }

    // The frame's control and its pixels: the first frame whole, as the picture that readers without animation
    // show, each other one the rectangle that changed, replacing what was there (a frame with nothing new keeps one
    // pixel, since a frame holds one at least).
    PngBytes frameChunks(const PendingFrame& frame) const
    {
        QRect changed = frame.changed;
        if (changed.isEmpty()) {
            changed = QRect(0, 0, 1, 1);
        }
        PngBytes control;
        appendNumber(control, frame.sequence);
        appendNumber(control, std::uint32_t(changed.width()));
        appendNumber(control, std::uint32_t(changed.height()));
        appendNumber(control, std::uint32_t(changed.x()));
        appendNumber(control, std::uint32_t(changed.y()));
        appendShort(control, 1);
        appendShort(control, std::uint16_t(fps_));
        control.insert(control.end(), {0, 0}); // nothing disposed; the rectangle's pixels replace the old ones
        PngBytes chunks = PngChunk("fcTL", control);
        const QImage& picture = frame.picture;
        const QImage rectangle(picture.constScanLine(changed.y()) + qsizetype(changed.x()) * 4, changed.width(),
                               changed.height(), picture.bytesPerLine(), picture.format());
        if (frame.whole) {
            append(chunks, PngImageChunk("IDAT", {}, rectangle));
        } else {
            PngBytes sequence;
            appendNumber(sequence, frame.sequence + 1);
            append(chunks, PngImageChunk("fdAT", sequence, rectangle));
        }
        return chunks;
    }

    QString writeOldest()
    {
        pending_.front()->packing->waitForAll();
        const PngBytes chunks = std::move(pending_.front()->chunks);
        pending_.pop_front();
        ++frames_;
        return write(chunks);
    }

    QString write(const PngBytes& bytes)
    {
        if (!bytes_.write(end_, reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()))) {
            return bytes_.failure();
        }
        end_ += qint64(bytes.size());
        return QString();
    }

    VideoBytes& bytes_;
    qint64 end_ = 0;
    QSize size_;
    int fps_;
    std::size_t inFlight_;
    QImage previous_; // the frame given last, that the next one is told against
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
