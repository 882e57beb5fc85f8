#include "window/Frmice.h"
#include "window/QtTranslations.h"
#include "window/RestoreScene.h"
#include "window/WindowCommandLine.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    // Before QApplication, which would want a display: help2man and a shell without one ask for these.
    QStringList arguments;
    for (int index = 1; index < argc; ++index) {
        arguments.append(QString::fromLocal8Bit(argv[index]));
    }
    switch (ReadWindowArguments(arguments)) {
    case WindowStart::ShowHelp:
        std::fputs(WindowUsage().toLocal8Bit().constData(), stdout);
        return 0;
    case WindowStart::ShowVersion:
        std::fputs(WindowVersion().toLocal8Bit().constData(), stdout);
        return 0;
    case WindowStart::OpenWindow:
        break;
    }

    QApplication application(argc, argv);
    LoadQtItalian(application);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/iceberg.ico")));
    Frmice frmice;
    frmice.show();
    // Qt's own options are gone from the arguments now: "-platform offscreen" leaves no file name behind.
    const QString picture = WindowPictureArgument(QApplication::arguments().mid(1));
    if (!picture.isEmpty()) {
        QTimer::singleShot(0, &frmice, [&frmice, picture] { frmice.restoring().restoreFromFile(picture); });
    }
    return application.exec();
}
