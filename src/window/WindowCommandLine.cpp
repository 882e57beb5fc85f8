#include "window/WindowCommandLine.h"

#include "ProgramInfo.h"
#include "surface/Scale.h"

WindowStart ReadWindowArguments(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--")) {
            break;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return WindowStart::ShowHelp;
        }
    }
    return arguments.contains(QLatin1String("--version")) ? WindowStart::ShowVersion : WindowStart::OpenWindow;
}

std::optional<int> WindowScaleArgument(const QStringList& arguments)
{
    QString value;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument == QLatin1String("--")) {
            break;
        }
        if (argument == QLatin1String("--scale") && index + 1 < arguments.size()) {
            value = arguments[index + 1];
        } else if (argument.startsWith(QLatin1String("--scale="))) {
            value = argument.mid(8);
        }
    }
    bool isNumber = false;
    const int scale = value.trimmed().toInt(&isNumber);
    if (!isNumber || scale < MinScale || scale > MaxScale) {
        return std::nullopt;
    }
    return scale;
}

QString WindowUsage()
{
    return QStringLiteral(
        "Usage: iceberg [OPTION]...\n"
        "Opens the window of Iceberg, which paints a fractal night landscape: a starry sky, a moon, a rippled sea\n"
        "and an iceberg whose outline is the filled Julia set of z -> z^2 + c. Choose c on the Mandelbrot map,\n"
        "with the preset buttons 1 to 5, or by typing it into the fields Cx and Cy; Julia draws the preview,\n"
        "Iceberg the scene, END ends the program. The window's texts are in Italian.\n"
        "\n"
        "Enter in a field draws the scene, F1 shows the About box, Ctrl+Q ends the program as END does.\n"
        "\n"
        "  --scale=K      draws the pictures K times denser whatever the screen, K from 1 to 16; by default K\n"
        "                 follows the screen's device pixel ratio (2 on a HiDPI screen). --scale=1, or\n"
        "                 ICEBERG_SCALE=1 in the environment, keeps a slow machine at the plain pictures\n"
        "  -h, --help     show this text and exit\n"
        "  --version      show the version and exit\n"
        "\n"
        "Qt's own options, such as -platform, are taken as well. iceberg-render(1) draws the same pictures\n"
        "without a window.\n");
}

QString WindowVersion()
{
    return QStringLiteral("iceberg ") + QLatin1String(ProgramVersion) + QLatin1Char('\n')
        + QLatin1String(LicenceNotice);
}
