/*
 * Checks the text form of a SceneRecipe from both sides: the exact text that WriteSceneRecipe
 * gives, and what ReadSceneRecipe takes, refuses and says when it refuses. Fixed strings come
 * first, then round trips over awkward numbers, tables of good and bad texts, the bound on the
 * length, and a folder of corpus files handed to CheckSceneRecipeRoundTrip. The tests share no
 * state, so their order does not matter.
 */
#include "recipe/SceneRecipe.h"
#include "support/SceneRecipeRoundTrip.h"

#include "ProgramInfo.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(SceneRecipeTest, WritesShortestCLocaleNumbersAndTheVersion)
{
    // The recipe's own version is empty, yet the text ends with ProgramVersion, so the writer
    // supplies it. The absent sequence leaves no key behind, not an empty one.
    SceneRecipe recipe{-0.641, 0.347, Quality::High, 1, std::nullopt, QString()};
    EXPECT_EQ(WriteSceneRecipe(recipe).toStdString(),
              std::string("iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=") + ProgramVersion);
    // 0.1 + 0.2 is not the double nearest to 0.3 and needs 17 digits; written as 0.3 it would read
    // back as a different number.
    recipe = {0.1 + 0.2, -1e-300, Quality::Low, 8, 42, QString()};
    EXPECT_EQ(WriteSceneRecipe(recipe).toStdString(),
              std::string("iceberg:cx=0.30000000000000004;cy=-1e-300;quality=low;scale=8;sequence=42;version=")
                  + ProgramVersion);
}

TEST(SceneRecipeTest, WrittenRecipesReadBackExactly)
{
    // The edges of what a double holds: the smallest subnormal (5e-324), the largest magnitude, a
    // fraction without an exact form, and negative zero.
    const double values[] = {-0.641, 0.1 + 0.2, 5e-324, -std::numeric_limits<double>::max(), 1.0 / 3.0, -0.0};
    for (const double value : values) {
        for (const Quality quality : {Quality::High, Quality::Low}) {
            // The version has to be ProgramVersion here: the writer puts that into the text, and
            // the comparison below covers the field.
            const SceneRecipe recipe{value,
                                     -value,
                                     quality,
                                     16,
                                     std::numeric_limits<std::uint64_t>::max(),
                                     QString::fromLatin1(ProgramVersion)};
            const std::optional<SceneRecipe> read = ReadSceneRecipe(WriteSceneRecipe(recipe));
            ASSERT_TRUE(read) << value;
            EXPECT_EQ(*read, recipe) << value;
            // -0.0 and 0.0 compare equal as numbers, so a lost sign would show only here.
            EXPECT_EQ(std::signbit(read->Cx), std::signbit(value)) << value;
        }
    }
}

TEST(SceneRecipeTest, ReadsWhatItKnowsAndRefusesWhatIsWrong)
{
    struct Case {
        const char* text;
        bool read;
        const char* why;
    };
    // A refused row breaks one rule in an otherwise plausible text, so a wrong result points at
    // that rule. 18446744073709551616 is 2^64, one more than the largest sequence that the round
    // trip above reads back.
    const Case cases[] = {
        {"iceberg:cx=-0.2;cy=0.7", true, "only c: high quality, scale 1"},
        {"iceberg:cy=0.7;quality=low;cx=-0.2;scale=4;sequence=9;version=0.9", true, "any order"},
        {"iceberg:cx=-0.2;cy=0.7;colour=blue;zoom=", true, "keys of later versions skipped"},
        {"  iceberg:cx=-0.2;cy=0.7;\n", true, "a pasted line"},
        {"iceberg:cx=-0.2", false, "no cy"},
        {"cx=-0.2;cy=0.7", false, "no prefix"},
        {"ICEBERG:cx=-0.2;cy=0.7", false, "prefix in capitals"},
        {"iceberg:cx=-0.2;cy=0.7;cx=0", false, "a key twice"},
        {"iceberg:cx=-0,2;cy=0.7", false, "decimal comma"},
        {"iceberg:cx= -0.2;cy=0.7", false, "a space inside"},
        {"iceberg:cx=nan;cy=0.7", false, "not a number"},
        {"iceberg:cx=inf;cy=0.7", false, "infinite"},
        {"iceberg:cx=1e309;cy=0.7", false, "overflows"},
        {"iceberg:cx=0x1p3;cy=0.7", false, "hexadecimal"},
        {"iceberg:cx=-0.2;cy=0.7;quality=medium", false, "unknown quality"},
        {"iceberg:cx=-0.2;cy=0.7;scale=0", false, "scale below range"},
        {"iceberg:cx=-0.2;cy=0.7;scale=17", false, "scale above range"},
        {"iceberg:cx=-0.2;cy=0.7;sequence=-1", false, "negative sequence"},
        {"iceberg:cx=-0.2;cy=0.7;sequence=18446744073709551616", false, "sequence beyond 64 bits"},
        {"iceberg:cx=-0.2;cy=0.7;version=1.0 beta", false, "a version with a space"},
        {"iceberg:cx=-0.2;;cy=0.7", false, "an empty pair"},
        {"iceberg:cx=-0.2;cy", false, "a key without value"},
        {"iceberg:cx=−0.2;cy=0.7", false, "a minus sign that is not ASCII"},
    };
    for (const Case& c : cases) {
        // Decoded as UTF-8 because the last row's minus sign takes several bytes; as Latin-1 it
        // would become other characters and test something else.
        EXPECT_EQ(ReadSceneRecipe(QString::fromUtf8(c.text)).has_value(), c.read) << c.text << " (" << c.why << ")";
    }
    // The table asks only whether a text is read. This compares the values too, with the keys in
    // another order than the writer's.
    const std::optional<SceneRecipe> read
        = ReadSceneRecipe(u"iceberg:cy=0.7;quality=low;cx=-0.2;scale=4;sequence=9;version=0.9");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (SceneRecipe{-0.2, 0.7, Quality::Low, 4, 9, QStringLiteral("0.9")}));
}

TEST(SceneRecipeTest, RefusesTextsBeyondTheBoundUnread)
{
    // An unknown key is skipped, so padding its value changes the length and nothing else about
    // the text.
    const QString good = QStringLiteral("iceberg:cx=-0.2;cy=0.7;pad=");
    const QString atBound = good + QString(MaxSceneRecipeLength - good.size(), QLatin1Char('x'));
    EXPECT_TRUE(ReadSceneRecipe(atBound));
    EXPECT_FALSE(ReadSceneRecipe(atBound + QLatin1Char('x')));
}

// A refused text says what is wrong in it, quoting no more than the start of a value.
TEST(SceneRecipeTest, ARefusalSaysWhy)
{
    struct Case {
        QString text;
        const char* reason;
    };
    // In the last row 200 nines alone would be a finite number near 1e200; the x at the end is
    // what gets the value refused.
    const Case cases[] = {
        {QStringLiteral("iceberg:cx=0;cy=0;scale=17"), "scale 17: not a whole number from 1 to 16"},
        {QStringLiteral("iceberg:cx=0;cy=0;quality=best"), "quality best: high or low"},
        {QStringLiteral("iceberg:cx=0;cy=0;cx=1"), "cx given more than once"},
        {QStringLiteral("iceberg:cx=nan;cy=0"), "cx nan: not a finite number"},
        {QStringLiteral("iceberg:cy=0"), "cx and cy are both needed"},
        {QStringLiteral("iceberg:cx=0;;cy=0"), "'': not key=value"},
        {QStringLiteral("iceberg:cx=0;cy=0;sequence=-1"), "sequence -1: not a whole number from 0 up"},
        {QStringLiteral("cx=0;cy=0"), "a parameter text begins with 'iceberg:'"},
        {QStringLiteral("iceberg:cy=0;cx=") + QString(200, QLatin1Char('9')) + QStringLiteral("x"),
         "cx 99999999999999999999999999999999999999999999999999999999999999999999999999999999...: not a finite "
         "number"},
    };
    for (const Case& c : cases) {
        QString problem;
        EXPECT_FALSE(ReadSceneRecipe(c.text, problem)) << c.text.toStdString();
        EXPECT_EQ(problem, QString::fromUtf8(c.reason)) << c.text.toStdString();
    }
    // Filled beforehand, so that the check for an empty text proves that a successful read clears
    // it.
    QString problem = QStringLiteral("left over");
    EXPECT_TRUE(ReadSceneRecipe(u"iceberg:cx=0;cy=0", problem));
    EXPECT_TRUE(problem.isEmpty());
}

// The fuzzer's seeds and findings, each a file of fuzz/scene-corpus.
TEST(SceneRecipeTest, FuzzCorpusHoldsTheRoundTrip)
{
    const QDir corpus(QStringLiteral(ICEBERG_SOURCE_DIR "/fuzz/scene-corpus"));
    const QStringList names = corpus.entryList(QDir::Files);
    // A missing folder also gives an empty list, and the loop would then pass without having
    // checked anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // The result is empty when the round trip holds, and otherwise a text saying what broke,
        // which the failure message shows.
        const std::optional<QString> broken = CheckSceneRecipeRoundTrip(QString::fromUtf8(file.readAll()));
        EXPECT_FALSE(broken) << name.toStdString() << ": " << broken.value_or(QString()).toStdString();
    }
}
