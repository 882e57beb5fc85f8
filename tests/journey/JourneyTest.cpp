/*
 * Turns journeys into frame points and checks them against the curve they travel: exact ends,
 * equal steps, a smooth seam for loops, and runs of repeated points where a keyframe holds. The
 * curve is also sampled directly through JourneyPath, so its own speed is judged apart from the
 * placing of frames on it. The other tests send journeys through JSON text or a file and back,
 * compare the values exactly, and check that a faulty journey yields an error naming its fault.
 * Several tests start from presetJourney, and the frame counts they expect rest on its duration
 * and rate.
 */
#include "journey/Journey.h"
#include "journey/JourneyFile.h"
#include "journey/JourneyPath.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
double distanceBetween(ParameterPoint a, ParameterPoint b)
{
    return std::hypot(b.Cx - a.Cx, b.Cy - a.Cy);
}

// Copies the keyframes as bare points, without their holds: a pause adds frames but does not
// change the curve.
std::vector<ParameterPoint> pointsOf(const Journey& journey)
{
    return std::vector<ParameterPoint>(journey.keyframes.begin(), journey.keyframes.end());
}

// Unevenly spaced keyframes with a sharp turn: a path travelled keyframe by keyframe would change speed.
Journey presetJourney(bool loop)
{
    Journey journey;
    journey.keyframes = {{-0.641, 0.347}, {-0.2, 0.7}, {-0.19, 0.69}, {-0.0151, -0.75598}, {-0.8271, 0.103}};
    // With 25 fps this makes 8.0 × 25 = 200 frames, the count that the tests of the open and the
    // looped path expect.
    journey.seconds = 8.0;
    journey.fps = 25;
    journey.loop = loop;
    return journey;
}

// Compares exactly, without a tolerance: where a frame sits on a keyframe it must have the
// keyframe's own numbers, and a value read from a file must be the very double that was written.
void expectSamePoint(ParameterPoint actual, ParameterPoint expected)
{
    EXPECT_EQ(actual.Cx, expected.Cx);
    EXPECT_EQ(actual.Cy, expected.Cy);
}

// Equal steps of time are equal steps along the path. Measured between frames, a chord cuts the corners, so
// a step may fall short of the mean there, never exceed it.
void expectConstantSpeed(const std::vector<double>& steps, double shortBy)
{
    // The mean is built from the steps themselves, so the check needs no length from the path and
    // holds for frames and fine samples alike.
    double mean = 0.0;
    for (double step : steps) {
        mean += step / double(steps.size());
    }
    for (std::size_t index = 0; index < steps.size(); ++index) {
        // The upper bound leaves one percent for numerical error. The lower one is the caller's:
        // 0.005 for the fine samples, 0.1 for frames, whose longer chords lose more at a sharp
        // turn.
        EXPECT_LT(steps[index], mean * 1.01) << "step " << index;
        EXPECT_GT(steps[index], mean * (1.0 - shortBy)) << "step " << index;
    }
}

// The path itself, finely: a chord is its arc, and every step the same within half a percent.
void expectPathAtConstantSpeed(const JourneyPath& path)
{
    std::vector<double> steps;
    // Both ends of a step are computed from the whole length, not by adding up a step size, so
    // rounding does not build up over the 20000 steps.
    for (int step = 1; step <= 20000; ++step) {
        steps.push_back(
            distanceBetween(path.at(path.length() * (step - 1) / 20000), path.at(path.length() * step / 20000)));
    }
    expectConstantSpeed(steps, 0.005);
}
}

TEST(JourneyTest, OpenPathStartsAtTheFirstKeyframeAndEndsAtTheLast)
{
    const Journey journey = presetJourney(false);
    ASSERT_TRUE(JourneyProblem(journey).isEmpty());
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    ASSERT_EQ(points.size(), 200u);
    // An open path has one step fewer than frames: 200 frames make 199 steps, which puts the last
    // frame on the last keyframe.
    expectSamePoint(points.front(), journey.keyframes.front());
    expectSamePoint(points.back(), journey.keyframes.back());

    // The curve passes through every keyframe on the way.
    const JourneyPath path(pointsOf(journey), false);
    for (const ParameterPoint& keyframe : journey.keyframes) {
        double nearest = std::numeric_limits<double>::infinity();
        // Samples lie 1/20000 of the length apart, so a keyframe on the curve is at most about
        // 2.5e-5 of the length from the nearest one. The tolerance of 1e-4 is four times that.
        for (int step = 0; step <= 20000; ++step) {
            nearest = std::min(nearest, distanceBetween(path.at(path.length() * step / 20000), keyframe));
        }
        EXPECT_LT(nearest, path.length() * 1e-4) << keyframe.Cx << ", " << keyframe.Cy;
    }

    expectPathAtConstantSpeed(path);
    std::vector<double> steps;
    for (std::size_t index = 1; index < points.size(); ++index) {
        steps.push_back(distanceBetween(points[index - 1], points[index]));
    }
    expectConstantSpeed(steps, 0.1);
}

TEST(JourneyTest, LoopClosesWithoutASeam)
{
    const Journey journey = presetJourney(true);
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    ASSERT_EQ(points.size(), 200u);
    expectSamePoint(points.front(), journey.keyframes.front());
    // The frame after the last would be the first: the step over the seam is like every other step, and the last
    // frame is not a copy of the first.
    std::vector<double> steps;
    // Runs one past the last index on purpose: at 200 the remainder is 0, so the final step goes
    // from the last frame back to the first. That gives 200 steps, one more than on an open path.
    for (std::size_t index = 1; index <= points.size(); ++index) {
        steps.push_back(distanceBetween(points[index - 1], points[index % points.size()]));
    }
    expectConstantSpeed(steps, 0.1);
    // A last frame that repeated the first would make this step 0.
    EXPECT_NEAR(steps.back(), steps.front(), steps.front() * 0.01);
    // Smooth through the seam: the direction hardly turns over a small step across it.
    const JourneyPath path(pointsOf(journey), true);
    expectPathAtConstantSpeed(path);
    const double length = path.length();
    // A loop's full length leads back to its start, and to the same doubles, not merely close to
    // them.
    expectSamePoint(path.at(length), journey.keyframes.front());
    const double small = length * 1e-4;
    // The point before the seam is taken from the far end of the path, the other two from its
    // beginning, so the two directions compared below come from opposite ends of the curve.
    const ParameterPoint before = path.at(length - small), at = path.at(0.0), after = path.at(small);
    const double turn
        = std::abs(std::atan2(after.Cy - at.Cy, after.Cx - at.Cx) - std::atan2(at.Cy - before.Cy, at.Cx - before.Cx));
    // atan2 jumps between π and -π, so two nearly equal directions can differ by almost a full
    // turn. For 3.14 and -3.14 the difference is 6.28, and 2π - 6.28 gives the real turn of about
    // 0.003.
    EXPECT_LT(std::min(turn, 2 * M_PI - turn), 0.01);
}

TEST(JourneyTest, FrameCountIsSecondsTimesFpsRounded)
{
    struct Case {
        double seconds;
        int fps;
        bool loop;
        int frames;
    };
    // The products are 10, 1.5, 0.6 and 7.5, so halves round up to 2 and 8. The third case leaves
    // a single frame on an open path, where there is no step to divide the length into; it must
    // still be the first keyframe.
    const Case cases[] = {{1.0, 10, false, 10}, {0.25, 6, false, 2}, {0.6, 1, false, 1}, {2.5, 3, true, 8}};
    for (const Case& c : cases) {
        Journey journey;
        journey.keyframes = {{-0.5, 0.5}, {0.1, -0.6}};
        journey.seconds = c.seconds;
        journey.fps = c.fps;
        journey.loop = c.loop;
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.fps << " fps");
        ASSERT_TRUE(JourneyProblem(journey).isEmpty()) << JourneyProblem(journey).toStdString();
        const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
        EXPECT_EQ(JourneyFrameCount(journey), c.frames);
        // The count and the list of points must agree. Stopping here on a mismatch also keeps
        // front() from being called on an empty list.
        ASSERT_EQ(int(points.size()), c.frames);
        expectSamePoint(points.front(), journey.keyframes.front());
    }
}

TEST(JourneyTest, FileReadsBackTheSameJourney)
{
    Journey journey = presetJourney(true);
    // Neither number is short in decimal: 0.1 + 0.2 is 0.30000000000000004. Writing too few digits
    // would fail the exact comparison below.
    journey.keyframes.push_back({0.1 + 0.2, -1.0 / 3.0});
    journey.seconds = 2.5;
    journey.fps = 120;
    journey.quality = Quality::Low;
    // The largest whole scale that is accepted; 17 is refused in the test of bad journeys.
    journey.scale = 16;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("trip.json"));
    ASSERT_TRUE(WriteJourneyFile(path, journey).isEmpty());
    const ParsedJourney read = ReadJourneyFile(path);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    // Stops the test on a different count, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(read.journey.keyframes.size(), journey.keyframes.size());
    for (std::size_t index = 0; index < journey.keyframes.size(); ++index) {
        expectSamePoint(read.journey.keyframes[index], journey.keyframes[index]);
    }
    EXPECT_EQ(read.journey.seconds, journey.seconds);
    EXPECT_EQ(read.journey.fps, journey.fps);
    EXPECT_EQ(read.journey.quality, journey.quality);
    EXPECT_EQ(read.journey.scale, journey.scale);
    EXPECT_EQ(read.journey.loop, journey.loop);

    // What a file leaves out takes the defaults.
    const ParsedJourney least = ParseJourney(R"({"keyframes": [{"cx": 0, "cy": 0}, {"cx": 0.25, "cy": 0}]})");
    ASSERT_TRUE(least.error.isEmpty()) << least.error.toStdString();
    EXPECT_EQ(least.journey.seconds, Journey().seconds);
    EXPECT_EQ(least.journey.fps, Journey().fps);
    EXPECT_EQ(least.journey.scale, 1);
    EXPECT_FALSE(least.journey.loop);
}

TEST(JourneyTest, BadJourneysNameWhatIsWrong)
{
    // A valid pair of keyframes, so that in the cases built on it the fault lies in the key that
    // follows.
    const QByteArray two = R"("keyframes": [{"cx": -0.5, "cy": 0.5}, {"cx": 0.1, "cy": -0.6}])";
    struct Case {
        QByteArray json;
        const char* named;
    };
    // Numbers outside JSON or beyond a double, such as NaN and 1e999, fail as a document before
    // any keyframe is looked at. A duration of 0.01 is positive, but at the default rate it rounds
    // to 0 frames and is refused for that.
    const Case cases[] = {
        {R"({"keyframes": [{"cx": -0.5, "cy": 0.5}]})", "two or more keyframes"},
        {R"({"keyframes": []})", "two or more keyframes"},
        {R"({"keyframes": [{"cx": 1e999, "cy": 0.5}, {"cx": 0.1, "cy": -0.6}]})", "not a JSON document"},
        {R"({"keyframes": [{"cx": NaN, "cy": 0.5}, {"cx": 0.1, "cy": -0.6}]})", "not a JSON document"},
        {R"({"keyframes": [{"cx": 0.2, "cy": 0.5}, {"cx": 0.2, "cy": 0.5}], "loop": true})", "no length"},
        {R"({"keyframes": [{"cx": 0.2}, {"cx": 0.1, "cy": -0.6}]})", "keyframe 1"},
        {R"({"keyframes": [{"cx": 0.2, "cy": "0.5"}, {"cx": 0.1, "cy": -0.6}]})", "keyframe 1"},
        {"{" + two + R"(, "fps": 0})", "fps 0"},
        {"{" + two + R"(, "fps": 500})", "fps 500"},
        {"{" + two + R"(, "fps": 2.5})", "\"fps\""},
        {"{" + two + R"(, "scale": 17})", "scale 17"},
        {"{" + two + R"(, "scale": 0})", "scale 0"},
        {"{" + two + R"(, "seconds": 0})", "seconds 0"},
        {"{" + two + R"(, "seconds": 0.01})", "make 0 frames"},
        {"{" + two + R"(, "seconds": 100000})", "frames"},
        {"{" + two + R"(, "quality": "best"})", "\"quality\""},
        {"{" + two + R"(, "loop": "yes"})", "\"loop\""},
        {"{" + two + R"(, "fsp": 30})", "unknown key 'fsp'"},
        {R"({"seconds": 10})", "\"keyframes\""},
        {R"([1, 2])", "JSON object"},
        {R"({"keyframes": )", "not a JSON document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const ParsedJourney parsed = ParseJourney(c.json);
        EXPECT_TRUE(parsed.error.contains(QLatin1String(c.named))) << parsed.error.toStdString();
        // The error has to stay on one line, even where the JSON is broken.
        EXPECT_FALSE(parsed.error.contains(QLatin1Char('\n')));
    }

    // Numbers that JSON cannot hold, from the window or the command line.
    Journey journey;
    // Messages count keyframes from 1, so the one at index 1 is named as keyframe 2.
    journey.keyframes = {{0.1, 0.2}, {std::nan(""), 0.3}};
    EXPECT_EQ(JourneyProblem(journey), QStringLiteral("keyframe 2: c is not a finite number"));
    // Each coordinate is finite, but their difference of 2e308 exceeds the largest double, about
    // 1.8e308, so the distance between them would be infinite.
    journey.keyframes = {{-1e308, 0.0}, {1e308, 0.0}};
    EXPECT_TRUE(JourneyProblem(journey).contains(QLatin1String("too far apart")));

    QTemporaryDir folder;
    EXPECT_TRUE(
        ReadJourneyFile(folder.filePath(QStringLiteral("none.json"))).error.startsWith(QLatin1String("cannot read")));
}

// A keyframe that holds repeats its c for round(hold × fps) frames where the travel reaches it, and the travel's
// own frames stay as they are without the pause.
TEST(JourneyTest, AHoldRepeatsItsKeyframesCWhereThePathReachesIt)
{
    struct Case {
        const char* name;
        bool loop;
        std::vector<double> holds; // of the keyframes, in order
    };
    // At 25 fps a hold of 0.5 gives 12.5 and so 13 frames, and 0.25 gives 6. The case with several
    // holds gives 5, 0, 10 and 5, since 0.01 s is a quarter of a frame.
    const Case cases[] = {
        {"first", false, {1.0, 0.0, 0.0, 0.0, 0.0}},
        {"middle", false, {0.0, 0.0, 0.5, 0.0, 0.0}},
        {"last", false, {0.0, 0.0, 0.0, 0.0, 0.25}},
        {"several, one too short for a frame", false, {0.2, 0.01, 0.0, 0.4, 0.2}},
        {"loop's first", true, {0.4, 0.0, 0.0, 0.0, 0.0}},
        {"loop's last", true, {0.0, 0.0, 0.0, 0.0, 0.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same journey without holds serves as the reference that must be left once the held
        // frames are taken out.
        const Journey travel = presetJourney(c.loop);
        Journey journey = travel;
        for (std::size_t index = 0; index < c.holds.size(); ++index) {
            journey.keyframes[index].hold = c.holds[index];
        }
        ASSERT_TRUE(JourneyProblem(journey).isEmpty()) << JourneyProblem(journey).toStdString();
        const std::vector<ParameterPoint> travelPoints = JourneyFramePoints(travel);
        std::vector<ParameterPoint> points = JourneyFramePoints(journey);
        int held = 0;
        for (double hold : c.holds) {
            // Each hold is rounded by itself before adding, as it becomes a run of whole frames at
            // its own keyframe.
            held += int(std::lround(hold * journey.fps));
        }
        EXPECT_EQ(JourneyFrameCount(journey), JourneyFrameCount(travel) + held);
        ASSERT_EQ(points.size(), travelPoints.size() + std::size_t(held));

        // Each hold from the last: its run of frames at exactly the keyframe's c comes where the travel passes
        // the keyframe, and taking it away leaves the frames before it.
        const JourneyPath path(pointsOf(journey), journey.loop);
        // A loop divides its length by the number of frames, 200, as the step over the seam counts
        // too; an open path divides it by 199.
        const int steps = JourneyFrameCount(travel) - (journey.loop ? 0 : 1);
        int heldBefore = held;
        // Counts down with an unsigned index: the test comes before the decrement, so the body
        // sees 4 to 0. Going from the last keyframe means that erasing a run does not shift the
        // runs still to be checked.
        for (std::size_t index = c.holds.size(); index-- > 0;) {
            const int frames = int(std::lround(c.holds[index] * journey.fps));
            // From here on this is the number of held frames belonging to earlier keyframes, which
            // still stand in front of this run.
            heldBefore -= frames;
            if (frames == 0) {
                continue;
            }
            const double reached = path.pointDistances()[index];
            // The first travel frame past the keyframe, or the end.
            int after = 0;
            // A travel frame exactly at the keyframe counts as before the hold. For the first
            // keyframe that is frame 0, so its run starts at index 1; for the last one of an open
            // path the run comes at the end of the travel.
            while (after < int(travelPoints.size()) && path.length() * after / steps <= reached) {
                ++after;
            }
            // In the case with several holds, the last keyframe has 200 travel frames and 15 held
            // ones before it, so its 5 frames start at 215 of 220.
            const std::size_t start = std::size_t(after + heldBefore);
            ASSERT_LE(start + std::size_t(frames), points.size());
            for (int frame = 0; frame < frames; ++frame) {
                expectSamePoint(points[start + std::size_t(frame)], journey.keyframes[index]);
            }
            points.erase(points.begin() + std::ptrdiff_t(start), points.begin() + std::ptrdiff_t(start) + frames);
        }
        ASSERT_EQ(points.size(), travelPoints.size());
        for (std::size_t frame = 0; frame < points.size(); ++frame) {
            expectSamePoint(points[frame], travelPoints[frame]);
        }
    }
}

TEST(JourneyTest, HoldsAreReadWrittenAndBounded)
{
    Journey journey = presetJourney(false);
    journey.keyframes[1].hold = 1.5;
    // A sum that needs its full digits, so the hold is also tested for an exact round trip.
    journey.keyframes[3].hold = 0.1 + 0.2;
    const ParsedJourney read = ParseJourney(JourneyJson(journey));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_EQ(read.journey.keyframes.size(), journey.keyframes.size());
    for (std::size_t index = 0; index < journey.keyframes.size(); ++index) {
        EXPECT_EQ(read.journey.keyframes[index].hold, journey.keyframes[index].hold) << index;
    }
    // A journey without a pause is written as it always was.
    EXPECT_FALSE(JourneyJson(presetJourney(false)).contains("hold"));
    // Two keyframes pause, so the key appears twice: a hold of zero is left out of the text.
    EXPECT_EQ(JourneyJson(journey).count("hold"), 2);

    // Here a single keyframe, which completes the pair in each case.
    const QByteArray two = R"({"cx": 0.1, "cy": -0.6})";
    struct Case {
        QByteArray json;
        const char* named; // nullptr: the journey reads
    };
    // Zero is a valid hold, a negative one is not. The two long holds are refused by the limit on
    // held time in a journey, and 1e300 must meet the same message although its number of frames
    // would fit no integer.
    const Case cases[] = {
        {R"({"keyframes": [{"cx": -0.5, "cy": 0.5, "hold": 2}, )" + two + "]}", nullptr},
        {R"({"keyframes": [{"cx": -0.5, "cy": 0.5, "hold": 0}, )" + two + "]}", nullptr},
        {R"({"keyframes": [{"cx": -0.5, "cy": 0.5, "hold": -1}, )" + two + "]}", "keyframe 1: hold -1"},
        {R"({"keyframes": [{"cx": -0.5, "cy": 0.5, "hold": "2"}, )" + two + "]}", "keyframe 1: must be"},
        {R"({"keyframes": [)" + two + R"(, {"cx": -0.5, "cy": 0.5, "pause": 2}]})", "keyframe 2: must be"},
        {R"({"keyframes": [{"cx": -0.5, "cy": 0.5, "hold": 3500}, )" + two + "]}", "of holds: a journey has at most"},
        {R"({"keyframes": [{"cx": -0.5, "cy": 0.5, "hold": 1e300}, )" + two + "]}", "of holds: a journey has at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const ParsedJourney parsed = ParseJourney(c.json);
        if (c.named == nullptr) {
            EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        } else {
            EXPECT_TRUE(parsed.error.contains(QLatin1String(c.named))) << parsed.error.toStdString();
        }
    }
    // JSON has no infinity, so this value is set directly and checked by JourneyProblem without
    // the parser.
    journey.keyframes[2].hold = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(JourneyProblem(journey).startsWith(QLatin1String("keyframe 3: hold inf"))) << JourneyProblem(journey).toStdString();
}
