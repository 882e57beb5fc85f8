#include "render/ArgumentText.h"
#include "render/RenderCommand.h"
#include "render/StopSignals.h"
#include "files/FileNames.h"
#include "program/ProgramTranslation.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <malloc.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // First of all, so that a stop at the start ends the program as one later does.
    CatchStopSignals();
    // Before anything may send standard error nowhere.
    ProgramStandardError();
    // Every worker thread would reserve an arena of 64 MB of address space of its own: under a limit on the address
    // space (ulimit -v 1000000) a poster at scale 16 would run out of what it never uses. Two arenas draw as fast.
    mallopt(M_ARENA_MAX, 2);
    // For Qt's image plugins; pictures and their files need no GUI.
    QCoreApplication application(argc, argv);
    InstallProgramTranslation(application, QStringLiteral("iceberg-render"));
    // The bytes as given: a file name that is not UTF-8 is written under its own name.
    QStringList arguments;
    for (int index = 1; index < argc; ++index) {
        arguments.append(FileNameFromBytes(QByteArray(argv[index])));
    }
    // Binary and unbuffered, so that a failed write is seen where it happens: a picture may go here.
    QFile out;
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QTextStream err(ProgramStandardError());
    return RunIcebergRender(arguments, out, err);
}
