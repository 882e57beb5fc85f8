#include "journey/JourneyFile.h"

#include <gtest/gtest.h>

// A journey file names each key of an object once: the JSON reader would keep the last of two silently, and
// "fps": 1, "fps": 120 would draw at 120.
TEST(JourneyKeysTest, AKeyTwiceIsRefusedByName)
{
    const QByteArray two = R"("keyframes": [{"cx": -0.5, "cy": 0.5}, {"cx": 0.1, "cy": -0.6}])";
    struct Case {
        QByteArray json;
        const char* repeated; // nullptr: the journey reads
    };
    const Case cases[] = {
        {"{" + two + R"(, "fps": 1, "fps": 120})", "fps"},
        {R"({"keyframes": [{"cx": 0, "cy": 0}, {"cx": 0, "cx": 0.3}]})", "cx"},
        {"{" + two + R"(, "loop": false, "seconds": 2, "loop": true})", "loop"},
        {"{" + two + "," + two + "}", "keyframes"},
        {"{" + two + R"(, "seconds": 1, "s\u0065conds": 2})", "seconds"},
        // The same keys in different objects, and keys' names as values or inside strings, are no repeats.
        {"{" + two + R"(, "quality": "low", "fps": 1})", nullptr},
        {R"({"keyframes": [{"cx": 0, "cy": 0}, {"cy": 0.5, "cx": 0.25}], "quality": "high"})", nullptr},
        {R"({"keyframes": [{"cx": 0, "cy": 0}, {"cx": 0.25, "cy": 0}], "quality": "low"})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const ParsedJourney parsed = ParseJourney(c.json);
        if (c.repeated == nullptr) {
            EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        } else {
            EXPECT_EQ(parsed.error, QStringLiteral("key \"%1\" given more than once").arg(QLatin1String(c.repeated)));
        }
    }
    // A brace or a quote inside a string is no part of the document's shape.
    const ParsedJourney quoted = ParseJourney(R"({"keyframes": [{"cx": 0, "cy": 0}, {"cx": 0.25, "cy": 0}], "quality": "{\"fps\"", "fps": 2})");
    EXPECT_EQ(quoted.error, QStringLiteral("\"quality\" must be \"high\" or \"low\""));
}

// A journey has at most MaxJourneyKeyframes keyframes: far more than any real one, few enough that its path is
// measured at once.
TEST(JourneyKeysTest, KeyframesAreBounded)
{
    for (const int count : {MaxJourneyKeyframes, MaxJourneyKeyframes + 1}) {
        QByteArray json = R"({"keyframes": [)";
        for (int index = 0; index < count; ++index) {
            json += index == 0 ? "" : ",";
            json += R"({"cx": )" + QByteArray::number(index % 7 * 0.1) + R"(, "cy": )"
                + QByteArray::number(index % 3 * 0.2) + "}";
        }
        json += R"(], "seconds": 1, "fps": 2})";
        const ParsedJourney parsed = ParseJourney(json);
        SCOPED_TRACE(count);
        EXPECT_EQ(parsed.error, count > MaxJourneyKeyframes
                                    ? QStringLiteral("%1 keyframes: a journey has at most %2")
                                          .arg(count)
                                          .arg(MaxJourneyKeyframes)
                                    : QString());
    }
}
