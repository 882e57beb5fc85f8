/*
 * Loads translation catalogues and installs them on the application, which owns the translators;
 * one that fails to load is deleted at once and reported as false.
 */
#include "window/QtTranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

bool LoadQtItalian(QCoreApplication& application, const QString& folder)
{
    auto* translator = new QTranslator(&application);
    // Qt tries the longer name first, so qtbase_it is found where qtbase_it_IT does not exist.
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool LoadLibraryItalian(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral(":/i18n/iceberg-render_it.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
