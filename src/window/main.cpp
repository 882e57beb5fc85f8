#include "ProgramInfo.h"
#include "program/ProgramTranslation.h"
#include "window/DrawingScale.h"
#include "window/Frmice.h"
#include "journal/Journal.h"
#include "window/journal/JournalControls.h"
#include "window/QtPoolThread.h"
#include "window/QtTranslations.h"
#include "window/RestoreScene.h"
#include "window/WindowCommandLine.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Before QApplication, which would want a display: help2man and a shell without one ask for these.
    const QStringList arguments = WindowArgumentsOf(argc, argv);
    QString refusal;
    switch (ReadWindowArguments(arguments, &refusal)) {
    case WindowStart::ShowHelp: {
        // The help in the user's language needs an application for its translation, but no display.
        QCoreApplication help(argc, argv);
        InstallProgramTranslation(help, QStringLiteral("iceberg"));
        std::fputs(WindowUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    case WindowStart::ShowVersion:
        std::fputs(WindowVersion().toLocal8Bit().constData(), stdout);
        return 0;
    case WindowStart::RefuseArguments:
        std::fputs(refusal.toLocal8Bit().constData(), stderr);
        return 2;
    case WindowStart::OpenWindow:
        break;
    }
    if (!HasGraphicalSession(arguments)) {
        std::fputs(NoGraphicalSessionMessage().toLocal8Bit().constData(), stderr);
        return 1;
    }

    // Before any other thread of the process, Qt's or the engine's, takes what a limit leaves.
    if (!StartQtPoolThread()) {
        std::fputs("iceberg: the system gives no thread to paint the window with\n", stderr);
        // Qt's pool holds the thread it could not start, and its end would wait for it for good.
        std::fflush(stderr);
        std::_Exit(2);
    }
    if (const std::optional<int> scale = WindowScaleArgument(arguments)) {
        SetForcedDrawingScale(scale);
    }
    QApplication application(argc, argv);
    // The data folder is named after it: ~/.local/share/iceberg, whatever the program file is called.
    QApplication::setApplicationName(QStringLiteral("iceberg"));
    // The launcher's name, by which the desktop finds the running window's entry and icon.
    QApplication::setDesktopFileName(QString::fromLatin1(AppStreamId));
    LoadQtItalian(application);
    LoadLibraryItalian(application);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/iceberg.ico")));
    Frmice frmice;
    Journal journal(Journal::defaultPath());
    JournalControls journalControls(frmice.shownScene(), journal);
    frmice.addJournalToMenu(journalControls);
    frmice.show();
    // Qt's own options are gone from argc and argv now: "-platform offscreen" leaves no file name behind.
    const QStringList opened = WindowFileArguments(WindowArgumentsOf(argc, argv));
    if (!opened.isEmpty()) {
        QTimer::singleShot(0, &frmice, [&frmice, opened] { frmice.restoring().restoreFromArguments(opened); });
    }
    return application.exec();
}
