#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>

// Installs the program's own translation for the locale's languages, compiled into the program as
// :/i18n/<program>_<language>.qm, and returns whether one was found. None is installed where the messages' locale
// is C or POSIX, as GNU programs do: LC_ALL=C gives English whatever LANGUAGE says.
bool InstallProgramTranslation(QCoreApplication& application, const QString& program,
                               const QLocale& locale = QLocale());
