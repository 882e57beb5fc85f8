/*
 * Reads the icon from the program's resources and checks its images pixel by pixel, the larger one
 * first.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

// The icon compiled into the window: both sizes, a transparent background, and a dark rim wherever the flake
// meets it.
TEST(WindowIconTest, IconHoldsBothSizesOfAnOutlinedCyanFlake)
{
    QImageReader reader(QStringLiteral(":/assets/iceberg.ico"));
    ASSERT_EQ(reader.imageCount(), 2);
    const int sizes[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(sizes[i], sizes[i]));
        // Points outside the image count as transparent, so a flake pixel at the image's edge is
        // on the rim too; testing the bounds first keeps pixel() within range.
        const auto transparentAt = [&](int x, int y) {
            return x < 0 || y < 0 || x >= icon.width() || y >= icon.height() || qAlpha(icon.pixel(x, y)) == 0;
        };
        EXPECT_TRUE(transparentAt(0, 0));
        EXPECT_TRUE(transparentAt(icon.width() - 1, icon.height() - 1));
        int cyan = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                if (transparentAt(x, y)) {
                    continue;
                }
                const QRgb pixel = icon.pixel(x, y);
                cyan += pixel == qRgb(0, 255, 255) ? 1 : 0;
                bool onTheRim = false;
                // Diagonal neighbours count as well, so the rim has no gaps at corners.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        onTheRim = onTheRim || transparentAt(x + dx, y + dy);
                    }
                }
                if (onTheRim) {
                    // Pure cyan has a gray value of 167, so it fails here if it touches the
                    // background.
                    EXPECT_LT(qGray(pixel), 64) << "light pixel on the rim at (" << x << ", " << y << ")";
                }
            }
        }
        // At least 64 pixels of the large image and 32 of the small one must be exactly this
        // opaque cyan.
        EXPECT_GE(cyan, sizes[i] * 2) << "too little cyan";
    }
}
