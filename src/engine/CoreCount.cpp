#include "engine/CoreCount.h"

#include <QThread>

#include <algorithm>

int CoreCount()
{
    // Read once: the mask does not change under a running process that the programs know of, and the count is asked
    // for by every drawing.
    static const int cores = std::max(1, QThread::idealThreadCount());
    return cores;
}
