#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What iceberg's own command line asks for. The window's one option is --scale; Qt's (-platform, ...) are left to
// QApplication, anything else is ignored. Help and version need no display.
enum class WindowStart { OpenWindow, ShowHelp, ShowVersion };

WindowStart ReadWindowArguments(const QStringList& arguments); // without the program name
// --scale K or --scale=K, K from 1 to 16: the scale the window draws at whatever its screen; none when not given
// or not such a number.
std::optional<int> WindowScaleArgument(const QStringList& arguments);
QString WindowUsage();
QString WindowVersion();
