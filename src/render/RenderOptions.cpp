#include "RenderOptions.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <string>

namespace {
// The whole text must be the number: no spaces, no trailing characters.
std::optional<double> readReal(const QString& text)
{
    std::string bytes = text.toStdString();
    // from_chars takes no plus sign; one in front of the digits is harmless.
    if (bytes.size() > 1 && bytes.front() == '+' && bytes[1] != '-' && bytes[1] != '+') {
        bytes.erase(0, 1);
    }
    double value = 0.0;
    const char* end = bytes.data() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.data(), end, value);
    if (bytes.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> readPreset(const QString& text)
{
    const std::string bytes = text.toStdString();
    int value = 0;
    const char* end = bytes.data() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.data(), end, value);
    if (bytes.empty() || error != std::errc() || stop != end || value < 1 || value > int(Presets.size())) {
        return std::nullopt;
    }
    return value;
}

QString quoted(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}
}

ParsedRenderOptions ParseRenderOptions(const QStringList& arguments)
{
    ParsedRenderOptions parsed;
    RenderOptions& options = parsed.options;
    QStringList seen;
    std::optional<double> cx;
    std::optional<double> cy;

    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& option = arguments[index];
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            options.showHelp = true;
            return parsed;
        }
        const bool known = option == QLatin1String("--preset") || option == QLatin1String("--cx")
            || option == QLatin1String("--cy") || option == QLatin1String("--quality")
            || option == QLatin1String("--scene") || option == QLatin1String("--preview");
        if (!known) {
            parsed.error = option.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option %1").arg(quoted(option))
                                                                : QStringLiteral("unexpected argument %1").arg(quoted(option));
            return parsed;
        }
        if (seen.contains(option)) {
            parsed.error = QStringLiteral("%1 given more than once").arg(option);
            return parsed;
        }
        seen.append(option);
        // No value starts with "--"; a negative number has one dash only.
        if (index + 1 >= arguments.size() || arguments[index + 1].startsWith(QLatin1String("--"))) {
            parsed.error = QStringLiteral("%1 needs a value").arg(option);
            return parsed;
        }
        const QString& value = arguments[++index];

        if (option == QLatin1String("--preset")) {
            const std::optional<int> preset = readPreset(value);
            if (!preset) {
                parsed.error = QStringLiteral("--preset %1: not a preset from 1 to 5").arg(quoted(value));
                return parsed;
            }
            options.preset = *preset;
        } else if (option == QLatin1String("--cx") || option == QLatin1String("--cy")) {
            const std::optional<double> real = readReal(value);
            if (!real) {
                parsed.error = QStringLiteral("%1 %2: not a finite number").arg(option, quoted(value));
                return parsed;
            }
            (option == QLatin1String("--cx") ? cx : cy) = real;
        } else if (option == QLatin1String("--quality")) {
            if (value != QLatin1String("high") && value != QLatin1String("low")) {
                parsed.error = QStringLiteral("--quality %1: must be high or low").arg(quoted(value));
                return parsed;
            }
            options.quality = value == QLatin1String("low") ? RenderQuality::Low : RenderQuality::High;
        } else {
            if (value.isEmpty()) {
                parsed.error = QStringLiteral("%1: empty file name").arg(option);
                return parsed;
            }
            (option == QLatin1String("--scene") ? options.scenePath : options.previewPath) = value;
        }
    }

    if (cx.has_value() != cy.has_value()) {
        parsed.error = cx ? QStringLiteral("--cx needs --cy") : QStringLiteral("--cy needs --cx");
        return parsed;
    }
    if (cx && seen.contains(QLatin1String("--preset"))) {
        parsed.error = QStringLiteral("--preset cannot be combined with --cx and --cy");
        return parsed;
    }
    if (cx) {
        options.typedC = ParameterPoint{*cx, *cy};
    }
    if (QFileInfo(options.scenePath).absoluteFilePath() == QFileInfo(options.previewPath).absoluteFilePath()) {
        parsed.error = QStringLiteral("--scene and --preview name the same file %1").arg(quoted(options.scenePath));
        return parsed;
    }
    return parsed;
}

QString RenderUsage()
{
    return QStringLiteral(
        "Usage: iceberg-render [--preset N | --cx X --cy Y] [--quality high|low] [--scene FILE.png]\n"
        "                      [--preview FILE.png]\n"
        "Draws the scene and the Julia preview as the window shows them after start and one preset click\n"
        "(or after typing c and pressing Julia, then Iceberg), and writes them as PNG files.\n"
        "\n"
        "  --preset N          preset button 1 to 5 (default 1); c is read back from its five-decimal form\n"
        "  --cx X --cy Y       c = X + iY, used as given; decimal point, not comma, whatever the locale\n"
        "  --quality high|low  grid step of the iceberg, 0.3 or 0.6 (default high)\n"
        "  --scene FILE.png    the scene, 613 x 445 (default scene.png)\n"
        "  --preview FILE.png  the preview, 149 x 149 (default preview.png)\n"
        "  --help              show this text\n"
        "\n"
        "Exit status: 0 when both files were written, 2 on a bad argument or a file that cannot be written;\n"
        "then neither file is written.\n");
}
