#pragma once

#include <QString>
#include <QStringList>

// What iceberg's own command line asks for. The window takes no options of its own; Qt's (-platform, ...) are
// left to QApplication, and anything else is ignored. Help and version need no display.
enum class WindowStart { OpenWindow, ShowHelp, ShowVersion };

WindowStart ReadWindowArguments(const QStringList& arguments); // without the program name
QString WindowUsage();
QString WindowVersion();
