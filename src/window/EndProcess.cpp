#include "window/EndProcess.h"

#include "files/ReplacingFile.h"

#include <cstdio>
#include <cstdlib>

void EndProcess()
{
    // A poster's file half written beside its destination goes with the process.
    RemovePendingFilesForExit();
    std::fflush(nullptr);
    std::_Exit(0);
}
