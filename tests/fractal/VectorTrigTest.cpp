#include "fractal/VectorTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The near waves stand in for the exact ones wherever their difference cannot change a rounded channel, so they must
// stay within NearTrigError of them, for every count, and touch nothing past the count.
namespace {
using Waves = void (*)(const double*, double*, int);

struct Case {
    const char* name;
    Waves near;
    Waves exact;
};

TEST(VectorTrigTest, TheNearWavesStayWithinTheirBoundOfTheExactOnesAndWriteOnlyTheirCount)
{
    const Case cases[] = {{"cosines", NearCosinesOf, CosinesOf}, {"sines", NearSinesOf, SinesOf}};
    // Beyond the arguments of a reflection's waves on both sides, densely, with the small ones around 0 where the
    // functions take other paths.
    std::vector<double> arguments;
    for (double x = -250.0; x <= 250.0; x += 0.000731) {
        arguments.push_back(x);
    }
    for (double x = 1e-12; x < 1.0; x *= 1.37) {
        arguments.push_back(x);
        arguments.push_back(-x);
    }
    constexpr double Untouched = 12345.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> near(arguments.size() + 1, Untouched);
        std::vector<double> exact(arguments.size());
        c.near(arguments.data(), near.data(), int(arguments.size()));
        c.exact(arguments.data(), exact.data(), int(arguments.size()));
        double largest = 0.0;
        for (std::size_t n = 0; n < arguments.size(); ++n) {
            largest = std::max(largest, std::fabs(near[n] - exact[n]));
        }
        EXPECT_LE(largest, NearTrigError);
        EXPECT_EQ(near.back(), Untouched);

        // Every count of a block's tail, from an argument that is not the first of a vector.
        for (int count = 0; count <= 17; ++count) {
            SCOPED_TRACE(count);
            std::vector<double> values(std::size_t(count) + 8, Untouched);
            c.near(arguments.data() + 3, values.data(), count);
            for (int n = 0; n < count; ++n) {
                EXPECT_LE(std::fabs(values[std::size_t(n)] - exact[std::size_t(n) + 3]), NearTrigError) << n;
            }
            for (std::size_t n = std::size_t(count); n < values.size(); ++n) {
                EXPECT_EQ(values[n], Untouched) << n;
            }
        }
    }
}
}
