#pragma once

#include "window/QtTranslations.h"

#include <QCoreApplication>
#include <QList>
#include <QTranslator>

// The libraries' Italian, loaded as the window's start loads it, and taken away at the end of the test.
class LibraryItalian {
public:
    LibraryItalian()
        : before_(qApp->findChildren<QTranslator*>())
        , loaded(LoadLibraryItalian(*qApp))
    {
    }
    ~LibraryItalian()
    {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            if (!before_.contains(translator)) {
                QCoreApplication::removeTranslator(translator);
                delete translator;
            }
        }
    }
    LibraryItalian(const LibraryItalian&) = delete;
    LibraryItalian& operator=(const LibraryItalian&) = delete;

private:
    const QList<QTranslator*> before_;

public:
    const bool loaded;
};
