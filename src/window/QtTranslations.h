#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;

// Qt's own texts (the fields' right-click menu, the buttons of dialogs) in Italian, like the window's. Where
// the translations are missing the program runs with Qt's English texts and says nothing. Returns whether
// they were loaded.
bool LoadQtItalian(QCoreApplication& application,
                   const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

// The messages the window takes from the libraries it shares with iceberg-render (a journey's refusals, a video's
// or a file's failures) in Italian whatever the locale, from that program's catalogue, which holds their words
// once for both programs. Returns whether it was loaded.
bool LoadLibraryItalian(QCoreApplication& application);
