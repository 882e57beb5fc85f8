/*
 * Reduces the colours of an animation to at most 256 and maps pixels onto them. Frames are first
 * added up into a histogram; the palette's constructor then divides the filled bins into boxes and
 * takes each box's mean. Counting must be over before the palette is built, since the constructor
 * reads the bins once and keeps no link to them. Lookups fill a table as they go, so they change
 * the palette object.
 */
#include "video/GifPalette.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>

namespace {
// Colours are counted in bins of 5 bits a channel; each bin keeps the sum of its exact colours.
constexpr int BinBits = 5;
constexpr int BinCount = 1 << (3 * BinBits);

using Bin = GifColours::Bin;

int channelOf(std::uint32_t rgb, int channel)
{
    return int((rgb >> (16 - 8 * channel)) & 0xffu);
}

// Keys of bins that hold pixels, and the sum of their counts, which must be worked out again
// whenever bins move.
struct Box {
    std::vector<int> bins;
    std::uint64_t count = 0;
};
}

void GifColours::count(const QImage& frame)
{
    if (bins_.empty()) {
        bins_.resize(BinCount);
    }
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t rgb = row[x];
            int key = 0;
            for (int channel = 0; channel < 3; ++channel) {
                // Keeps the top 5 bits of each channel, red highest: 0xff8040 gives 31, 16 and 8,
                // so the key is 31 * 1024 + 16 * 32 + 8 = 32264.
                key = (key << BinBits) | (channelOf(rgb, channel) >> (8 - BinBits));
            }
            Bin& bin = bins_[std::size_t(key)];
            ++bin.count;
            for (int channel = 0; channel < 3; ++channel) {
                bin.sum[std::size_t(channel)] += std::uint64_t(channelOf(rgb, channel));
            }
        }
    }
}

GifPalette::GifPalette(const GifColours& colours)
{
    const std::vector<Bin>& bins = colours.bins();
    // Divides by the count, so it takes only keys of filled bins.
    const auto meanOf = [&bins](int key, int channel) {
        const Bin& bin = bins[std::size_t(key)];
        return double(bin.sum[std::size_t(channel)]) / double(bin.count);
    };

    std::vector<Box> boxes(1);
    for (int key = 0; key < int(bins.size()); ++key) {
        if (bins[std::size_t(key)].count != 0) {
            boxes[0].bins.push_back(key);
            boxes[0].count += bins[std::size_t(key)].count;
        }
    }
    // Each pass adds one box, and the limit keeps every index within a byte. It ends sooner when
    // each box is down to one bin.
    while (boxes.size() < 256) {
        // The box with the most pixels among those that can still be split.
        Box* widest = nullptr;
        for (Box& box : boxes) {
            if (box.bins.size() > 1 && (widest == nullptr || box.count > widest->count)) {
                widest = &box;
            }
        }
        if (widest == nullptr) {
            break;
        }
        int splitChannel = 0;
        double widestRange = -1.0;
        for (int channel = 0; channel < 3; ++channel) {
            double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
            for (int key : widest->bins) {
                low = std::min(low, meanOf(key, channel));
                high = std::max(high, meanOf(key, channel));
            }
            if (high - low > widestRange) {
                widestRange = high - low;
                splitChannel = channel;
            }
        }
        std::sort(widest->bins.begin(), widest->bins.end(),
                  [&](int a, int b) { return meanOf(a, splitChannel) < meanOf(b, splitChannel); });
        std::uint64_t below = 0;
        std::size_t split = 0;
        // Bins go below the cut while they hold at most half the pixels together, and one at least
        // stays above. With counts 5, 3 and 2 the half is 5, so only the first goes below.
        while (split + 1 < widest->bins.size()
               && below + bins[std::size_t(widest->bins[split])].count <= widest->count / 2) {
            below += bins[std::size_t(widest->bins[split])].count;
            ++split;
        }
        // With counts 8, 1 and 1 the loop stops at 0, which would leave the lower box empty.
        split = std::max<std::size_t>(split, 1);
        Box upper;
        upper.bins.assign(widest->bins.begin() + std::ptrdiff_t(split), widest->bins.end());
        widest->bins.resize(split);
        widest->count = 0;
        for (int key : widest->bins) {
            widest->count += bins[std::size_t(key)].count;
        }
        for (int key : upper.bins) {
            upper.count += bins[std::size_t(key)].count;
        }
        // This may move the boxes in memory, so widest must not be used after it.
        boxes.push_back(std::move(upper));
    }

    for (const Box& box : boxes) {
        // Happens only when no pixel was counted; the mean below would divide by zero.
        if (box.count == 0) {
            continue;
        }
        std::array<std::uint64_t, 3> sum{};
        for (int key : box.bins) {
            for (int channel = 0; channel < 3; ++channel) {
                sum[std::size_t(channel)] += bins[std::size_t(key)].sum[std::size_t(channel)];
            }
        }
        std::uint32_t rgb = 0xff000000u;
        for (int channel = 0; channel < 3; ++channel) {
            // Half the count rounds to the nearest: a sum of 5 over 2 pixels gives 3.
            const auto mean = std::uint32_t((sum[std::size_t(channel)] + box.count / 2) / box.count);
            rgb |= std::min(mean, 255u) << (16 - 8 * channel);
        }
        colours_.push_back(rgb);
    }
    if (colours_.empty()) {
        // Black, so that a lookup has an entry to return.
        colours_.push_back(0xff000000u);
    }
}

std::uint8_t GifPalette::indexOf(std::uint32_t rgb)
{
    // Without the alpha byte the colour is a valid index into the table of 1 << 24 entries.
    rgb &= 0x00ffffffu;
    if (!nearest_) {
        // Untouched pages of a calloc this large are the system's zero pages, until written.
        nearest_.reset(static_cast<std::uint16_t*>(std::calloc(std::size_t(1) << 24, sizeof(std::uint16_t))));
        if (!nearest_) {
            throw std::bad_alloc();
        }
    }
    if (const std::uint16_t known = nearest_[rgb]; known != 0) {
        return std::uint8_t(known - 1);
    }
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t index = 0; index < colours_.size(); ++index) {
        int distance = 0;
        for (int channel = 0; channel < 3; ++channel) {
            const int difference = channelOf(rgb, channel) - channelOf(colours_[index], channel);
            distance += difference * difference;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(index);
        }
    }
    // Index 255 is stored as 256, which needs more than 8 bits.
    nearest_[rgb] = std::uint16_t(best + 1);
    return std::uint8_t(best);
}
