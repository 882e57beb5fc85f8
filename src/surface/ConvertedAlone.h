#pragma once

#include <QImage>

// The picture in the format, converted on the calling thread alone. Qt spreads the conversion of a large picture
// over its global thread pool and waits for it (Qt 6.4), for good when the pool could not start a thread, which a
// limit on processes or memory may refuse at any count: this converts in bands of rows too small for Qt to spread.
// A null picture when the memory is not there.
QImage ConvertedAlone(const QImage& picture, QImage::Format format);
