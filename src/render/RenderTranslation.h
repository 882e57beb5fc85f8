#pragma once

#include <QCoreApplication>
#include <QLocale>

// Installs iceberg-render's own translation for the locale's languages, compiled into the program, and returns
// whether one was found. None is installed where the messages' locale is C or POSIX, as GNU programs do: LC_ALL=C
// gives English whatever LANGUAGE says.
bool InstallRenderTranslation(QCoreApplication& application, const QLocale& locale = QLocale());
