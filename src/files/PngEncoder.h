#pragma once

#include "surface/TaskRunner.h"

#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

enum class PngResult { Written, OutOfMemory, Failed, Unsupported };

// How the rows are prepared and packed. The defaults were measured on scenes and posters (bench/README.md): the Up
// filter with zlib's run-length strategy at level 1 packs twice as fast as Qt's writer at its fastest level, every
// filter tried on every row, and into fewer bytes.
struct PngSettings {
    enum class Filter { None, Sub, Up };
    Filter filter = Filter::Up;
    int level = 1; // zlib's
    int strategy = 3; // zlib's Z_RLE
    // Raw bytes of rows that one thread packs at a time; 0: two strips a core, from 32 KB to 256 KB (a scene at scale
    // 1 packs in 1.7 ms on 15 cores in strips of 32 KB, 5.7 ms in three of 256 KB; larger pictures pack no faster in
    // smaller strips). A picture of one strip is packed on the caller's thread.
    qsizetype stripBytes = 0;
    int threads = 0; // 0: as many as tasks runs at once
    // Where the strips are packed; none: on the calling thread alone.
    const TaskRunner* tasks = nullptr;
};

// An 8-bit RGB or RGBA PNG with the picture's texts (tEXt, zTXt beyond 40 characters, iTXt for what Latin-1
// cannot hold) and resolution. Large pictures are packed in strips of rows as tasks of the settings' runner into one
// zlib stream, each strip ending at a flush so that its deflate needs nothing of the others'. Written in order to
// device as the strips are ready; Failed when a write to device fails. Pictures of indexed, grey or 16-bit
// formats are Unsupported, for Qt's writer.
PngResult WritePng(QIODevice& device, const QImage& picture, const PngSettings& settings = {});

// The pieces of WritePng that an animated PNG is made of, so that it has the same chunks, checks and packing.
using PngBytes = std::vector<unsigned char>;

// A whole chunk: its length, its type, data and the CRC of type and data.
PngBytes PngChunk(const char* type, const PngBytes& data);

// The signature and the IHDR chunk of an 8-bit RGB picture of the size.
PngBytes PngHead(QSize size);

// A text chunk as WritePng writes a picture's texts.
PngBytes PngTextChunk(const QString& key, const QString& value);

// One chunk of type that holds prefix (an fdAT's sequence number) and then picture's rows, RGB when it is opaque,
// filtered and packed as the settings say into one whole zlib stream, on the calling thread. std::bad_alloc when the
// memory for it is not there.
PngBytes PngImageChunk(const char* type, const PngBytes& prefix, const QImage& picture,
                       const PngSettings& settings = {});
