#include "surface/RowsOnAllCores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

// The moon and the map of a poster are drawn a row at a time by whichever thread takes the row next: every row must
// be drawn, once, or a row of the picture stays black or is drawn twice over.
namespace {
TEST(RowsOnAllCoresTest, EveryRowIsDrawnOnce)
{
    for (const int rows : {0, 1, 2, 15, 16, 1000}) {
        SCOPED_TRACE(rows);
        std::vector<std::atomic<int>> drawn(std::size_t(rows) + 1);
        DrawRowsOnAllCores(rows, [&](int row) {
            ASSERT_GE(row, 0);
            ASSERT_LE(row, rows);
            ++drawn[std::size_t(row)];
        });
        for (int row = 0; row < rows; ++row) {
            EXPECT_EQ(drawn[std::size_t(row)], 1) << "row " << row;
        }
        EXPECT_EQ(drawn[std::size_t(rows)], 0) << "a row past the last";
    }
}
}
