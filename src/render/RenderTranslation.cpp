#include "render/RenderTranslation.h"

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

bool InstallRenderTranslation(QCoreApplication& application, const QLocale& locale)
{
    const QString messages = messagesLocaleName();
    if (messages == QLatin1String("C") || messages == QLatin1String("POSIX") || messages.startsWith(QLatin1String("C."))
        || messages.startsWith(QLatin1String("C@"))) {
        return false;
    }
    auto* translator = new QTranslator(&application);
    // Tried in the order of the locale's languages (LANGUAGE first): iceberg-render_it.qm for it_IT, it_CH, it.
    if (!translator->load(locale, QStringLiteral("iceberg-render"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
