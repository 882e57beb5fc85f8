#pragma once

#include <QString>
#include <QStringList>

// What iceberg's own command line asks for. The window takes no options of its own but a picture to open; Qt's
// (-platform, ...) are left to QApplication, anything else is ignored. Help and version need no display.
enum class WindowStart { OpenWindow, ShowHelp, ShowVersion };

WindowStart ReadWindowArguments(const QStringList& arguments); // without the program name
// The picture whose scene the window opens with: the first argument that is no option, or after "--" the first
// one; empty when there is none. Given the arguments that QApplication left, without the program name.
QString WindowPictureArgument(const QStringList& arguments);
QString WindowUsage();
QString WindowVersion();
