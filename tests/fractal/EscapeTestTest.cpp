#include "fractal/EscapeTest.h"
#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// Grid coordinates of a starting point: z0 = (-2 + X/30, 2 - Y/30).
double gridX(double x0)
{
    return (x0 + 2.0) * 30.0;
}

struct Case {
    const char* name;
    double Cx;
    double Cy;
    double X;
    double Y;
    bool inSet;
    double m; // checked only when inSet
};

const Case Cases[] = {
    {"c = 0, z0 = 0 stays at 0", 0, 0, 60, 60, true, 0.0},
    {"c = 0, z0 = -2 gives z1 = 4 and escapes at once", 0, 0, 0, 60, false, 0},
    {"c = 0, z0 = 1 stays at 1", 0, 0, 90, 60, true, 1.0},
    {"c = 0, z0 = -1 goes to 1 and stays", 0, 0, 30, 60, true, 1.0},
    {"c = 0, z0 = i goes to -1, then 1", 0, 0, 60, 30, true, 1.0},
    {"c = 0, z0 = 0.5 converges to 0", 0, 0, 75, 60, true, 0.0},
    {"c = 0, z0 = 1.2 escapes", 0, 0, 96, 60, false, 0},
    // z1 = 2 has squared modulus exactly 4, which does not escape; z2 = 6 does.
    {"c = 2, z0 = 0 escapes at the second step", 2, 0, 60, 60, false, 0},
    // The orbit 0, -2, 2, 2, ... sits on the circle for good: never strictly above 4.
    {"c = -2, z0 = 0 ends on the circle", -2, 0, 60, 60, true, 4.0},
    {"c = -2, z0 = 2 is a fixed point on the circle", -2, 0, 120, 60, true, 4.0},
    // The orbit of 0 creeps through the gap beyond the cardioid's cusp: it escapes at step 21 for c = 0.269
    // and at step 20 for c = 0.2705. Only 20 steps are taken.
    {"c = 0.269, z0 = 0 escapes after step 20", 0.269, 0, 60, 60, true, -1},
    {"c = 0.2705, z0 = 0 escapes at step 20", 0.2705, 0, 60, 60, false, 0},
    {"c = i, z0 = 0 has the cycle -1 + i, -i", 0, 1, 60, 60, true, 2.0},
};

TEST(EscapeTestTest, EdgeCases)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        const EscapeResult result = EscapeTest(WithC(c.Cx, c.Cy), c.X, c.Y);
        EXPECT_EQ(result.inSet, c.inSet);
        if (c.inSet && c.m >= 0.0) {
            EXPECT_NEAR(result.m, c.m, 1e-12);
        }
        if (result.inSet) {
            EXPECT_GE(result.m, 0.0);
            EXPECT_LE(result.m, 4.0);
        }
    }
}

TEST(EscapeTestTest, StartingPointOutsideTheCircleIsNotRejected)
{
    // For c = -2 - e the preimages of the fixed point near -1 climb towards the other fixed point, 2 + e/3,
    // beyond the circle. The first preimage past 2 is a z0 outside the circle whose orbit, z1 onwards, stays
    // inside: only a test of z0 itself would reject it.
    constexpr double e = 1e-3;
    const double Cx = -2.0 - e;
    const double fixedPoint = (1.0 - std::sqrt(1.0 - 4.0 * Cx)) / 2.0;
    std::vector<double> preimages{fixedPoint};
    while (preimages.back() <= 2.0) {
        preimages.push_back(std::sqrt(preimages.back() - Cx));
    }
    ASSERT_LE(preimages.size(), 20u);
    const double X = gridX(preimages.back());
    const double x0 = -2.0 + X / 30.0;
    ASSERT_GT(x0 * x0, 4.0);

    const EscapeResult result = EscapeTest(WithC(Cx, 0.0), X, 60.0);
    EXPECT_TRUE(result.inSet);
    EXPECT_NEAR(result.m, fixedPoint * fixedPoint, 1e-6);
}

TEST(EscapeTestTest, ReadsTheParameterAtEveryCall)
{
    FractalParameters parameters;
    EXPECT_TRUE(EscapeTest(parameters, 60, 60).inSet);
    parameters.Cx = 2.0;
    EXPECT_FALSE(EscapeTest(parameters, 60, 60).inSet);
    parameters.Cx = 0.0;
    parameters.Cy = 2.0;
    EXPECT_FALSE(EscapeTest(parameters, 60, 60).inSet);
}

TEST(EscapeTestTest, GridCoordinatesMapToTheStartingPoint)
{
    // With c = 0 the set is the unit disc: walk a row and a column through z0 = 0 and find its rim.
    const FractalParameters origin;
    struct Case {
        double X;
        double Y;
        bool inSet;
    };
    const Case cases[]
        = {
            {30.3, 60, true}, {29.7, 60, false},   {89.7, 60, true}, {90.3, 60, false},
            {60, 30.3, true}, {60, 29.7, false},   {60, 89.7, true}, {60, 90.3, false},
            {81, 81, true},   {81.3, 81.3, false}, // z0 = 0.7 - 0.7i inside, 0.71 - 0.71i outside
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.X << ", " << c.Y << ")");
        EXPECT_EQ(EscapeTest(origin, c.X, c.Y).inSet, c.inSet);
    }
}
}
