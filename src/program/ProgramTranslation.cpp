#include "program/ProgramTranslation.h"

#include <QTranslator>

namespace {
// The messages' locale as the C library takes it: LC_ALL, else LC_MESSAGES, else LANG; "C" when none is set.
QString messagesLocaleName()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return QStringLiteral("C");
}
}

bool InstallProgramTranslation(QCoreApplication& application, const QString& program, const QLocale& locale)
{
    const QString messages = messagesLocaleName();
    if (messages == QLatin1String("C") || messages == QLatin1String("POSIX") || messages.startsWith(QLatin1String("C."))
        || messages.startsWith(QLatin1String("C@"))) {
        return false;
    }
    auto* translator = new QTranslator(&application);
    // Tried in the order of the locale's languages (LANGUAGE first): <program>_it.qm for it_IT, it_CH, it.
    if (!translator->load(locale, program, QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
