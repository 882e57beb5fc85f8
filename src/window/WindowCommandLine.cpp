#include "window/WindowCommandLine.h"

#include "ProgramInfo.h"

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

QString WindowPictureArgument(const QStringList& arguments)
{
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (optionsEnded || !argument.startsWith(QLatin1Char('-'))) {
            return argument;
        }
    }
    return QString();
}

QString WindowUsage()
{
    return QStringLiteral(
        "Usage: iceberg [OPTION]... [FILE]\n"
        "Opens the window of Iceberg, which paints a fractal night landscape: a starry sky, a moon, a rippled sea\n"
        "and an iceberg whose outline is the filled Julia set of z -> z^2 + c. Choose c on the Mandelbrot map,\n"
        "with the preset buttons 1 to 5, or by typing it into the fields Cx and Cy; Julia draws the preview,\n"
        "Iceberg the scene, END ends the program. The window's texts are in Italian.\n"
        "\n"
        "Enter in a field draws the scene, F1 shows the About box, Ctrl+Q ends the program as END does.\n"
        "\n"
        "Every PNG, JPEG, WebP and TIFF picture the program writes carries the parameter text of its scene:\n"
        "iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0. FILE, a picture opened with Ctrl+O or\n"
        "dropped on the window sets c and the quality from it and draws its scene. Ctrl+Shift+C copies the text,\n"
        "Ctrl+Shift+V draws the scene of a text on the clipboard, Ctrl+C copies the scene with its text.\n"
        "\n"
        "Every scene drawn to its end is kept in a journal with its parameter text, the time and a thumbnail:\n"
        "Alt+Left and Alt+Right step back and forward through it, Ctrl+H opens its window \"Diario\" (Enter or a\n"
        "double-click draws a scene again, Canc deletes it, a star keeps it). The journal keeps the newest 2000\n"
        "scenes and every favourite, in $XDG_DATA_HOME/iceberg/journal.sqlite (~/.local/share/iceberg/ by\n"
        "default), shared by every window of the user. A journal that cannot be used is told once; the program\n"
        "goes on without it; a damaged one is moved aside, kept, and named in the message.\n"
        "\n"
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
