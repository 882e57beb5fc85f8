/*
 * Reads main's arguments in separate passes over one list without the program name: raw bytes
 * become strings, a check chooses between window, help, version and refusal, and later passes pick
 * out the scale, the chosen platform and what to open. The check knows Qt's options and steps over
 * their values, while the pass for files does not, so it has to run on what QApplication has left.
 * No state is kept between the passes. The texts for help, version and a missing display are
 * returned, not printed.
 */
#include "window/WindowCommandLine.h"

#include "ProgramInfo.h"
#include "files/FileNames.h"
#include "program/WholeNumber.h"
#include "window/HelpBox.h"
#include "surface/Scale.h"

#include <QCoreApplication>
#include <QUrl>
#include <QtGlobal>

#include <algorithm>
#include <iterator>

namespace {
// The options that QGuiApplication and QApplication take for themselves, with one dash or two, some of them with
// a value in the next argument or after "=".
const char* const QtOptionsWithValue[]
    = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
       "display",  "geometry",           "title",         "name",   "session",         "style",       "stylesheet"};
// These take no value, so the argument after one of them is judged by itself.
const char* const QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability", "qmljsdebugger"};

// Cuts one dash or two, then all from the first "=": "-platform" and "--platform=xcb" both give
// "platform". Without a "=" indexOf gives -1, for which left returns the whole string. One
// character is cut even where there is no dash, so callers check for it first.
QString optionName(const QString& argument)
{
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    return name.left(name.indexOf(QLatin1Char('=')));
}

bool isOneOf(const QString& name, const auto& names)
{
    // Whole names are compared, case included: "platformtheme" does not pass for "platform".
    return std::any_of(std::begin(names), std::end(names),
                       [&name](const char* known) { return name == QLatin1String(known); });
}
}

QStringList WindowArgumentsOf(int argc, const char* const* argv)
{
    QStringList arguments;
    // Starts at 1 to leave out the program name.
    for (int index = 1; index < argc; ++index) {
        arguments.append(FileNameFromBytes(QByteArray(argv[index])));
    }
    return arguments;
}

// Goes from left to right and stops at the first argument that settles the matter: "--help --bad"
// shows the help, "--bad --help" is refused.
WindowStart ReadWindowArguments(const QStringList& arguments, QString* error)
{
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        // Names after it may begin with a dash, so the check for unknown options ends here.
        if (argument == QLatin1String("--")) {
            break;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return WindowStart::ShowHelp;
        }
        // --version is answered only after the loop, so that "--version --bad" is still refused. A
        // lone "-" is not taken for an option.
        if (argument == QLatin1String("--version") || !argument.startsWith(QLatin1Char('-')) || argument.size() == 1) {
            continue;
        }
        const QString name = optionName(argument);
        if (name == QLatin1String("scale") && argument.startsWith(QLatin1String("--"))) {
            // Hands over just this option and the argument after it, so that each --scale is
            // judged where it stands: "--scale 99 --scale 2" is refused, although the last value
            // alone would do.
            if (!WindowScaleArgument(arguments.mid(index, 2))) {
                if (error != nullptr) {
                    // The value as typed, for the message: all after the first "=", or the next
                    // argument, which value() gives as an empty string past the end.
                    const QString value = argument.contains(QLatin1Char('=')) ? argument.section(QLatin1Char('='), 1)
                                                                              : arguments.value(index + 1);
                    *error = QStringLiteral("iceberg: --scale '%1': %2\nTry 'iceberg --help'.\n")
                                 .arg(value, WholeNumberRefusal(MinScale, MaxScale));
                }
                return WindowStart::RefuseArguments;
            }
            // A value in an argument of its own is stepped over, or the loop would judge it as an
            // option or a name.
            index += argument.contains(QLatin1Char('=')) ? 0 : 1;
        } else if (isOneOf(name, QtOptionsWithValue)) {
            // "-title -x" has "-x" for its value and must not be refused for it; "-title=x" is a
            // single argument.
            index += argument.contains(QLatin1Char('=')) ? 0 : 1;
        } else if (!isOneOf(name, QtFlags)) {
            if (error != nullptr) {
                *error = QStringLiteral("iceberg: unknown option '%1'\nTry 'iceberg --help'.\n").arg(argument);
            }
            return WindowStart::RefuseArguments;
        }
    }
    return arguments.contains(QLatin1String("--version")) ? WindowStart::ShowVersion : WindowStart::OpenWindow;
}

bool HasGraphicalSession(const QStringList& arguments)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A variable that is set but empty counts as not set.
    const auto set = [](const char* name) { return !qEnvironmentVariableIsEmpty(name); };
    const bool platformChosen = std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
        return argument.startsWith(QLatin1Char('-')) && optionName(argument) == QLatin1String("platform");
    });
    // One of the four is enough; whether the display can really be opened is not tried here.
    return platformChosen || set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    Q_UNUSED(arguments);
    return true;
#endif
}

QString NoGraphicalSessionMessage()
{
    return QStringLiteral("iceberg: the window needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is "
                          "set); without one, try 'xvfb-run iceberg'\n");
}

// The last --scale wins: "--scale 2 --scale=4" gives 4. A final --scale with nothing after it
// changes nothing here.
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
            // "--scale=" is 8 characters long, so "--scale=4" leaves "4".
            value = argument.mid(8);
        }
    }
    const std::optional<std::uint64_t> scale = ReadWholeNumber(value, MinScale, MaxScale);
    if (!scale) {
        return std::nullopt;
    }
    // The narrowing loses nothing, as the number lies between MinScale and MaxScale.
    return int(*scale);
}

// "--scale 4 a.png -- -b.png" gives a.png and -b.png. Only the value of --scale is stepped over: a
// value of one of Qt's options, if still in the list, would be taken for a file.
QStringList WindowFileArguments(const QStringList& arguments)
{
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        // Only the first "--" is a separator; a second one is a name like any other.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument == QLatin1String("--scale")) {
            ++index; // its value
        } else if (optionsEnded || !argument.startsWith(QLatin1Char('-'))) {
            files.append(argument);
        }
    }
    return files;
}

// The prefixes are tried in turn, and what fits none is a name. "iceberg:" has to be in lower
// case, "file:" may be in any case.
WindowOpening WindowOpeningOf(const QString& argument)
{
    if (argument.isEmpty()) {
        return {};
    }
    if (argument.startsWith(QLatin1String("iceberg:"))) {
        // A browser may hand a link over with its signs percent-encoded; a parameter text has no percent sign.
        return {WindowOpening::Kind::SceneLink, QUrl::fromPercentEncoding(argument.toUtf8())};
    }
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(argument);
        // Only a URL of this machine is turned into a path, since LocalFileOfUrl drops the host.
        // One that names another host falls through and is kept as a plain name.
        if (url.isValid() && url.isLocalFile() && (url.host().isEmpty() || url.host() == QLatin1String("localhost"))) {
            return {WindowOpening::Kind::Picture, LocalFileOfUrl(url)};
        }
    }
    return {WindowOpening::Kind::Picture, argument};
}

QString WindowUsage()
{
    const char* const head = QT_TRANSLATE_NOOP(
        "iceberg",
        "Usage: iceberg [OPTION]... [FILE|LINK]...\n"
        "Opens the window of Iceberg, which paints a fractal night landscape: a starry sky, a moon, a rippled sea\n"
        "and an iceberg whose outline is the filled Julia set of z -> z^2 + c. Choose c on the Mandelbrot map,\n"
        "with the preset buttons 1 to 5, or by typing it into the fields Cx and Cy; Julia draws the preview,\n"
        "Iceberg the scene, END ends the program. The window's texts are in Italian.\n"
        "\n"
        "Keys and mouse:\n");
    // translate returns the source text itself where it finds no translation; the comparison below
    // rests on that.
    const QString translatedHead = QCoreApplication::translate("iceberg", head);
    // The program's one translation is Italian: where it is in place, the rows are the window's own.
    const bool italian = translatedHead != QLatin1String(head);
    QString rows;
    constexpr qsizetype KeysWidth = 22;
    for (const auto& [keys, does] : WindowHelpRows(italian)) {
        rows += QStringLiteral("  ") + keys;
        // The descriptions start in column 25 either way. Keys of 6 characters get 2 blanks before
        // and 17 after them; keys of 22 or more stand on a line of their own, with 25 blanks on
        // the next. Shorter keys thus have at least two blanks after them.
        rows += keys.size() < KeysWidth ? QString(KeysWidth + 1 - keys.size(), QLatin1Char(' '))
                                        : QStringLiteral("\n") + QString(KeysWidth + 3, QLatin1Char(' '));
        rows += does + QLatin1Char('\n');
    }
    return translatedHead + rows
        + QCoreApplication::translate(
               "iceberg",
               "\n"
               "Every PNG, JPEG, WebP and TIFF picture the program writes carries the parameter text of its scene:\n"
               "iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0. FILE, a picture opened with Ctrl+O or\n"
               "dropped on the window sets c and the quality from it and draws its scene; so does such a text given\n"
               "as a link in FILE's place, as xdg-open gives it. A journey file (.iceberg.json), or a journey's video\n"
               "written by the program, opens in the dialog \"Viaggio\" instead. Of several FILEs the first is\n"
               "opened. Ctrl+Shift+C copies the text, a link to share, Ctrl+Shift+V draws the scene of a text on\n"
               "the clipboard, Ctrl+C copies the scene with its text.\n"
               "\n"
               "Every scene drawn to its end is kept in a journal with its parameter text, the time and a thumbnail:\n"
               "Alt+Left and Alt+Right step back and forward through it, Ctrl+H opens its window \"Diario\" (Enter or "
               "a\n"
               "double-click draws a scene again, Canc deletes it, a star keeps it). The journal keeps the newest "
               "2000\n"
               "scenes and every favourite, in $XDG_DATA_HOME/iceberg/journal.sqlite (~/.local/share/iceberg/ by\n"
               "default), shared by every window of the user. A journal that cannot be used is told once; the program\n"
               "goes on without it; a damaged one is moved aside, kept, and named in the message.\n"
               "\n"
               "Options:\n"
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

// Fully encoded, the path is plain ASCII, so toLatin1 loses nothing, and decoding then restores
// each byte: "%FF" becomes the single byte FF, which is not valid UTF-8 and would not survive a
// decoding to text.
QString LocalFileOfUrl(const QUrl& url)
{
    return FileNameFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}
