#pragma once

#include <QString>
#include <QtGlobal>

// Where a video's encoder puts its bytes: the file that replaces the destination once the video is finished. Only
// virtual calls, since the encoders of the FFmpeg module write through it into the program's own file.
class VideoBytes {
public:
    virtual ~VideoBytes() = default;

    // Every byte at the offset; false once a write has failed or the stop has come, and from then on.
    virtual bool write(qint64 offset, const char* data, qint64 size) = 0;
    // For an encoder's long steps that write nothing for a while, a flush or an assembly.
    virtual bool stopped() const = 0;
    // One line, "cannot write: ...", for the write that failed.
    virtual QString failure() const = 0;
};
