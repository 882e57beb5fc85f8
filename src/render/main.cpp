#include "render/RenderCommand.h"
#include "render/StopSignals.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char** argv)
{
    // Only for the arguments in the system's encoding; pictures and their files need no GUI.
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    // Binary and unbuffered, so that a failed write is seen where it happens: a picture may go here.
    QFile out;
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QTextStream err(stderr);
    CatchStopSignals();
    return RunIcebergRender(arguments, out, err);
}
