/*
 * Reads the comment out of a video container without decoding a frame. A QFile is wrapped in an
 * AVIOContext with its own read and seek callbacks, the demuxer is opened on that, and the
 * metadata is searched. A file that does not open or is not recognised gives an empty result, with
 * no reason told.
 */
#include "video/FfmpegVideoFile.h"

#include <QFile>

#include <cstdint>
#include <cstring>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

namespace {
int readBytes(void* opaque, std::uint8_t* bytes, int size)
{
    const qint64 read = static_cast<QFile*>(opaque)->read(reinterpret_cast<char*>(bytes), size);
    // End of file and a read error both end the stream; libavformat expects AVERROR_EOF here, not
    // 0.
    return read > 0 ? int(read) : AVERROR_EOF;
}

std::int64_t seekBytes(void* opaque, std::int64_t offset, int whence)
{
    auto* file = static_cast<QFile*>(opaque);
    // AVSEEK_FORCE is a flag that may be added to whence, so it is masked off before the
    // comparison. AVSEEK_SIZE asks for the length and must not move the position.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return file->size();
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += file->pos();
        break;
    case SEEK_END:
        offset += file->size();
        break;
    default:
        return AVERROR(EINVAL);
    }
    return file->seek(offset) ? offset : AVERROR(EIO);
}

// The container's comment, read through a file of ours: the name never reaches libavformat's protocols, and
// only the demuxers of the formats written here may look at the bytes.
QByteArray containerComment(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    av_log_set_level(AV_LOG_QUIET);
    constexpr int BufferSize = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
    AVIOContext* io = avio_alloc_context(buffer, BufferSize, 0, &file, &readBytes, nullptr, &seekBytes);
    if (io == nullptr) {
        av_free(buffer);
        return QByteArray();
    }
    AVFormatContext* demuxer = avformat_alloc_context();
    QByteArray comment;
    if (demuxer != nullptr) {
        demuxer->pb = io;
        // Tells libavformat that the caller owns pb, so closing the demuxer leaves it to be freed
        // below.
        demuxer->flags |= AVFMT_FLAG_CUSTOM_IO;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "format_whitelist", "mov,mp4,matroska,webm,gif", 0);
        // avformat_open_input frees the context when it fails.
        if (avformat_open_input(&demuxer, nullptr, nullptr, &options) >= 0) {
            const AVDictionaryEntry* entry = av_dict_get(demuxer->metadata, "comment", nullptr, 0);
            // A GIF's comment follows its frames, and its demuxer meets it only there; no frame is decoded.
            if (entry == nullptr && std::strcmp(demuxer->iformat->name, "gif") == 0) {
                AVPacket* packet = av_packet_alloc();
                while (entry == nullptr && packet != nullptr && av_read_frame(demuxer, packet) >= 0) {
                    av_packet_unref(packet);
                    entry = av_dict_get(demuxer->metadata, "comment", nullptr, 0);
                }
                av_packet_free(&packet);
            }
            if (entry != nullptr) {
                // Copies the text, since the entry belongs to the demuxer and goes with it at the
                // close.
                comment = QByteArray(entry->value);
            }
            avformat_close_input(&demuxer);
        }
        av_dict_free(&options);
    }
    // Freed through io, since libavformat may have replaced the buffer first given to it.
    av_freep(&io->buffer);
    avio_context_free(&io);
    return comment;
}
}

// The C linkage keeps the name unmangled, equal to ReadVideoCommentSymbol, and the visibility
// exports it from the module.
extern "C" __attribute__((visibility("default"))) void IcebergReadVideoComment(const QString& path, QByteArray& comment)
{
    comment = containerComment(path);
}
