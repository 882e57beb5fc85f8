/*
 * Converts between drawing parameters, a recipe and the one-line key=value text that stores a
 * recipe. Writing uses number forms that read back to the same values. Reading strips the prefix,
 * splits the rest at semicolons and checks each known key's value by its own rule, stopping at the
 * first fault with a reason for the user. The recipe is handed out only after the whole text has
 * passed, so a caller does not see one half filled.
 */
#include "recipe/SceneRecipe.h"

#include "fractal/ParameterText.h"
#include "program/WholeNumber.h"
#include "surface/Scale.h"
#include "ProgramInfo.h"

#include <QCoreApplication>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <set>
#include <string>

namespace {
const QString Prefix = QStringLiteral("iceberg:");
// Versions are short; anything else in their place is not ours.
constexpr qsizetype MaxVersionLength = 64;

// Gives the fewest digits that still read back as the same double, so 0.1 is written as 0.1 and a
// c survives being written and read.
QString shortest(double value)
{
    // Qt writes -0 without its sign, and a typed -0 is a c of its own for the renderers' arithmetic.
    if (value == 0.0 && std::signbit(value)) {
        return QStringLiteral("-0");
    }
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// from_chars reads the C locale whatever the process's locale, and only ASCII.
std::optional<double> readReal(QStringView text)
{
    const std::string bytes = text.toLatin1().toStdString();
    // Characters outside Latin-1 may be dropped or turned into question marks by the conversion:
    // the length comparison catches the first case, from_chars the second.
    if (bytes.empty() || text.size() != qsizetype(bytes.size())) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* end = bytes.data() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.data(), end, value);
    // The whole text must be consumed, so "0.5x" is refused though 0.5 was read from it;
    // from_chars also accepts "inf" and "nan", which the last test turns away.
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool isPlainVersion(QStringView text)
{
    if (text.isEmpty() || text.size() > MaxVersionLength) {
        return false;
    }
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        const bool allowed = (unit >= '0' && unit <= '9') || (unit >= 'a' && unit <= 'z')
            || (unit >= 'A' && unit <= 'Z') || unit == '.' || unit == '-' || unit == '+' || unit == '_';
        if (!allowed) {
            return false;
        }
    }
    return true;
}
}

SceneRecipe RecipeOf(const FractalParameters& parameters, int scale)
{
    SceneRecipe recipe;
    recipe.Cx = parameters.Cx;
    recipe.Cy = parameters.Cy;
    recipe.Quality = QualityOf(parameters);
    recipe.Scale = scale;
    return recipe;
}

FractalParameters ParametersOf(const SceneRecipe& recipe)
{
    FractalParameters parameters;
    parameters.Cx = recipe.Cx;
    parameters.Cy = recipe.Cy;
    // The grid step is derived from the quality alone, so a step that went into RecipeOf comes
    // back as the one its quality stands for.
    parameters.GridStep = GridStepOf(recipe.Quality);
    return parameters;
}

QString WriteSceneRecipe(const SceneRecipe& recipe)
{
    // The first arg call fills three places in a single pass, so text put in by one cannot be
    // taken for the place of another; the scale then fills the fourth.
    QString text = Prefix
        + QStringLiteral("cx=%1;cy=%2;quality=%3;scale=%4")
              .arg(shortest(recipe.Cx), shortest(recipe.Cy), WriteQualityText(recipe.Quality))
              .arg(recipe.Scale);
    // Tests whether a sequence is present, not its value: a sequence of 0 is written too.
    if (recipe.Sequence) {
        text += QStringLiteral(";sequence=%1").arg(*recipe.Sequence);
    }
    return text + QStringLiteral(";version=") + QLatin1String(ProgramVersion);
}

namespace {
// What a refusal quotes of the text: a comment or a clipboard can hold anything.
QString shown(QStringView text)
{
    constexpr qsizetype MostShown = 80;
    return text.size() > MostShown ? text.left(MostShown).toString() + QStringLiteral("...") : text.toString();
}
}

std::optional<SceneRecipe> ReadSceneRecipe(QStringView text)
{
    QString problem;
    return ReadSceneRecipe(text, problem);
}

std::optional<SceneRecipe> ReadSceneRecipe(QStringView text, QString& problem)
{
    // Measured before trimming, so surrounding spaces count towards the limit and an overlong text
    // is refused before it is parsed.
    if (text.size() > MaxSceneRecipeLength) {
        problem = QCoreApplication::translate("SceneRecipe", "longer than %1 characters").arg(MaxSceneRecipeLength);
        return std::nullopt;
    }
    text = text.trimmed();
    if (!text.startsWith(Prefix)) {
        problem = QCoreApplication::translate("SceneRecipe", "a parameter text begins with 'iceberg:'");
        return std::nullopt;
    }
    text = text.mid(Prefix.size());
    // One trailing separator is what a hand-edited line often has.
    if (text.endsWith(u';')) {
        // Only one separator is taken off: "cx=1;cy=2;" reads, while "cx=1;cy=2;;" leaves an empty
        // pair that is refused below.
        text.chop(1);
    }

    SceneRecipe recipe;
    std::optional<double> cx;
    std::optional<double> cy;
    std::set<QString> seen;
    for (const QStringView pair : text.tokenize(u';')) {
        const qsizetype equals = pair.indexOf(u'=');
        // Covers both a missing equals sign, where the index is -1, and an empty key, where it is
        // 0.
        if (equals <= 0) {
            problem = QCoreApplication::translate("SceneRecipe", "'%1': not key=value").arg(shown(pair));
            return std::nullopt;
        }
        const QStringView key = pair.left(equals);
        const QStringView value = pair.mid(equals + 1);
        const bool known = key == u"cx" || key == u"cy" || key == u"quality" || key == u"scale" || key == u"sequence"
            || key == u"version";
        if (!known) {
            // Unknown keys are passed over before the duplicate check, so a text with further keys
            // still reads, even if one is repeated; they still need the key=value form.
            continue;
        }
        if (!seen.insert(key.toString()).second) {
            problem = QCoreApplication::translate("SceneRecipe", "%1 given more than once").arg(key);
            return std::nullopt;
        }
        if (key == u"cx" || key == u"cy") {
            const std::optional<double> real = readReal(value);
            if (!real) {
                problem
                    = QCoreApplication::translate("SceneRecipe", "%1 %2: not a finite number").arg(key, shown(value));
                return std::nullopt;
            }
            (key == u"cx" ? cx : cy) = real;
        } else if (key == u"quality") {
            const std::optional<Quality> quality = ReadQualityText(value);
            if (!quality) {
                problem = QCoreApplication::translate("SceneRecipe", "quality %1: high or low").arg(shown(value));
                return std::nullopt;
            }
            recipe.Quality = *quality;
        } else if (key == u"scale") {
            // The exact form takes digits alone, so a space or a plus sign around the scale is
            // refused here, though a typed number may have them.
            const std::optional<std::uint64_t> scale
                = ReadWholeNumber(value, MinScale, MaxScale, WholeNumberForm::Exact);
            if (!scale) {
                problem = QStringLiteral("scale %1: ").arg(shown(value)) + WholeNumberRefusal(MinScale, MaxScale);
                return std::nullopt;
            }
            recipe.Scale = int(*scale);
        } else if (key == u"sequence") {
            recipe.Sequence = ReadWholeNumber(value, 0, NoHighestBound, WholeNumberForm::Exact);
            if (!recipe.Sequence) {
                problem = QStringLiteral("sequence %1: ").arg(shown(value)) + WholeNumberRefusal(0, NoHighestBound);
                return std::nullopt;
            }
        } else if (key == u"version") {
            if (!isPlainVersion(value)) {
                problem
                    = QCoreApplication::translate("SceneRecipe", "version %1: not a version number").arg(shown(value));
                return std::nullopt;
            }
            recipe.Version = value.toString();
        }
    }
    // Only the coordinates are required; a quality, scale, sequence or version not given keeps the
    // value a new SceneRecipe starts with.
    if (!cx || !cy) {
        problem = QCoreApplication::translate("SceneRecipe", "cx and cy are both needed");
        return std::nullopt;
    }
    recipe.Cx = *cx;
    recipe.Cy = *cy;
    // Clears whatever the caller's string held before, so that an empty problem goes with a recipe
    // that was read.
    problem.clear();
    return recipe;
}
