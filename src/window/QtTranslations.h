#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;

// Qt's own texts (the fields' right-click menu, the buttons of dialogs) in Italian, like the window's. Where
// the translations are missing the program runs with Qt's English texts and says nothing. Returns whether
// they were loaded.
bool LoadQtItalian(QCoreApplication& application,
                   const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
