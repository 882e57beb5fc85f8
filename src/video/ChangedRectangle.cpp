/*
 * Cuts equal rows off the top and the bottom, then scans the rows left from both sides for the
 * outermost bytes that differ, and widens those to whole pixels.
 */
#include "video/ChangedRectangle.h"

#include <cstring>

QRect ChangedRectangle(const QImage& previous, const QImage& current)
{
    const int height = current.height();
    const std::size_t pixelBytes = std::size_t(current.depth() / 8);
    const std::size_t rowBytes = std::size_t(current.width()) * pixelBytes;
    const auto same = [&](int y) {
        return std::memcmp(previous.constScanLine(y), current.constScanLine(y), rowBytes) == 0;
    };
    int top = 0;
    while (top < height && same(top)) {
        ++top;
    }
    if (top == height) {
        return QRect();
    }
    int bottom = height - 1;
    // Needs no bound: row top differs, so the loop ends there at the latest.
    while (same(bottom)) {
        --bottom;
    }
    // Each row narrows what is left to look at on either side.
    std::size_t left = rowBytes;
    std::size_t right = 0;
    for (int y = top; y <= bottom; ++y) {
        const uchar* before = previous.constScanLine(y);
        const uchar* now = current.constScanLine(y);
        std::size_t from = 0;
        while (from < left && before[from] == now[from]) {
            ++from;
        }
        left = from;
        std::size_t to = rowBytes;
        while (to > right && before[to - 1] == now[to - 1]) {
            --to;
        }
        right = to;
    }
    // At 4 bytes a pixel, differences in bytes 9 to 13 give left 9 and right 14, so x is 2, end is
    // 4 and the width 2.
    const int x = int(left / pixelBytes);
    const int end = int((right + pixelBytes - 1) / pixelBytes);
    return QRect(x, top, end - x, bottom - top + 1);
}
