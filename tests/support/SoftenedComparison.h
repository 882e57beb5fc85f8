#pragma once

#include <QImage>
#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// Pictures compared as a viewer sees them: a large one reduced to the window's size, both softened alike, and
// their mean difference over a region.

// Every factor × factor block of pixels averaged into one (the picture's size a multiple of the factor).
inline QImage ReducedByArea(const QImage& picture, int factor)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage reduced(source.width() / factor, source.height() / factor, QImage::Format_RGB32);
    const int area = factor * factor;
    for (int y = 0; y < reduced.height(); ++y) {
        std::vector<std::array<int, 3>> sums(std::size_t(reduced.width()), {0, 0, 0});
        for (int sy = 0; sy < factor; ++sy) {
            const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y * factor + sy));
            for (int x = 0; x < reduced.width() * factor; ++x) {
                auto& sum = sums[std::size_t(x / factor)];
                sum[0] += qRed(row[x]);
                sum[1] += qGreen(row[x]);
                sum[2] += qBlue(row[x]);
            }
        }
        auto* out = reinterpret_cast<QRgb*>(reduced.scanLine(y));
        for (int x = 0; x < reduced.width(); ++x) {
            const auto& sum = sums[std::size_t(x)];
            out[x] = qRgb((sum[0] + area / 2) / area, (sum[1] + area / 2) / area, (sum[2] + area / 2) / area);
        }
    }
    return reduced;
}

// A picture's channels as reals, so that blurring keeps their fractions.
struct ChannelPlanes {
    int width = 0;
    int height = 0;
    std::array<std::vector<double>, 3> planes;

    double at(int channel, int x, int y) const { return planes[std::size_t(channel)][std::size_t(y * width + x)]; }
};

// A Gaussian blur of σ pixels, separable, its kernel cut at 3σ and the edges held.
inline ChannelPlanes GaussianBlurred(const QImage& picture, double sigma)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    ChannelPlanes blurred{source.width(), source.height(), {}};
    const int reach = int(std::ceil(3.0 * sigma));
    std::vector<double> kernel;
    double total = 0.0;
    for (int d = -reach; d <= reach; ++d) {
        kernel.push_back(std::exp(-d * d / (2.0 * sigma * sigma)));
        total += kernel.back();
    }
    for (double& weight : kernel) {
        weight /= total;
    }
    const int width = source.width();
    const int height = source.height();
    const auto clampTo = [](int value, int size) { return std::clamp(value, 0, size - 1); };
    for (int channel = 0; channel < 3; ++channel) {
        std::vector<double> plane(std::size_t(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = source.pixel(x, y);
                plane[std::size_t(y * width + x)] = channel == 0 ? qRed(pixel)
                    : channel == 1                               ? qGreen(pixel)
                                                                 : qBlue(pixel);
            }
        }
        std::vector<double> across(plane.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double sum = 0.0;
                for (int d = -reach; d <= reach; ++d) {
                    sum += kernel[std::size_t(d + reach)] * plane[std::size_t(y * width + clampTo(x + d, width))];
                }
                across[std::size_t(y * width + x)] = sum;
            }
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double sum = 0.0;
                for (int d = -reach; d <= reach; ++d) {
                    sum += kernel[std::size_t(d + reach)] * across[std::size_t(clampTo(y + d, height) * width + x)];
                }
                plane[std::size_t(y * width + x)] = sum;
            }
        }
        blurred.planes[std::size_t(channel)] = std::move(plane);
    }
    return blurred;
}

// The mean absolute difference of each channel over a region, in steps of 0 to 255; the largest of the three.
inline double MeanChannelDifference(const ChannelPlanes& a, const ChannelPlanes& b, const QRect& region)
{
    double largest = 0.0;
    for (int channel = 0; channel < 3; ++channel) {
        double sum = 0.0;
        for (int y = region.top(); y <= region.bottom(); ++y) {
            for (int x = region.left(); x <= region.right(); ++x) {
                sum += std::fabs(a.at(channel, x, y) - b.at(channel, x, y));
            }
        }
        largest = std::max(largest, sum / (double(region.width()) * region.height()));
    }
    return largest;
}
