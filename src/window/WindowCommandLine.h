#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What iceberg's own command line asks for. The window's one option is --scale, and it takes files to open;
// Qt's (-platform, ...) are left to QApplication, any other option is refused. Help, version and a refusal need no
// display.
enum class WindowStart { OpenWindow, ShowHelp, ShowVersion, RefuseArguments };

// The arguments of main without the program name, each by its bytes: a file name that is not UTF-8 opens the file
// it names (FileNames.h), as QCoreApplication::arguments() with its replacement characters would not.
QStringList WindowArgumentsOf(int argc, const char* const* argv);
// Without the program name; for a refusal, error gets the two lines to print.
WindowStart ReadWindowArguments(const QStringList& arguments, QString* error = nullptr);
// --scale K or --scale=K, K from 1 to 16: the scale the window draws at whatever its screen; none when not given
// or not such a number.
std::optional<int> WindowScaleArgument(const QStringList& arguments);
// What the window is given to open, in their order: every argument that is no option, and every one after "--".
// Given the arguments that QApplication left, without the program name.
QStringList WindowFileArguments(const QStringList& arguments);

// What that argument asks the window to open. A link "iceberg:cx=…;cy=…", as a shell, xdg-open or a browser hands
// it over, is only ever read as a parameter text, never as a name; a file: URL, as a launcher gives a file, is the
// file it names; anything else is a picture's name.
struct WindowOpening {
    enum class Kind { Nothing, Picture, SceneLink };
    Kind kind = Kind::Nothing;
    QString text; // the picture's path, or the link with its percent-encoding decoded
};
WindowOpening WindowOpeningOf(const QString& argument);

// The name of a local file's URL by its bytes, which a URL's path holds percent-encoded whether or not they are UTF-8
// (QUrl::toLocalFile would give replacement characters for those that are not).
QString LocalFileOfUrl(const QUrl& url);
QString WindowUsage();
QString WindowVersion();

// Whether there is a display to open the window on: a platform chosen (QT_QPA_PLATFORM, -platform) or an X11 or
// Wayland session. Without one Qt would abort; the line to print instead.
bool HasGraphicalSession(const QStringList& arguments);
QString NoGraphicalSessionMessage();
