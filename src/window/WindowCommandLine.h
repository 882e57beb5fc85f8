#pragma once

#include <QString>
#include <QStringList>

// What iceberg's own command line asks for. The window takes no options of its own; Qt's (-platform, ...) are
// left to QApplication, any other option is refused. Help, version and a refusal need no display.
enum class WindowStart { OpenWindow, ShowHelp, ShowVersion, RefuseArguments };

// Without the program name; for a refusal, error gets the two lines to print.
WindowStart ReadWindowArguments(const QStringList& arguments, QString* error = nullptr);
QString WindowUsage();
QString WindowVersion();

// Whether there is a display to open the window on: a platform chosen (QT_QPA_PLATFORM, -platform) or an X11 or
// Wayland session. Without one Qt would abort; the line to print instead.
bool HasGraphicalSession(const QStringList& arguments);
QString NoGraphicalSessionMessage();
