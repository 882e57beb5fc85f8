/*
 * Keeps callbacks with their owners and runs those whose owner still lives, in order of
 * registration, just before the process ends.
 */
#include "window/EndProcess.h"

#include "files/ReplacingFile.h"

#include <QObject>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<QPointer<QObject>, std::function<void()>>>& lastWords()
{
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> words;
    return words;
}
}

void AtEndProcess(QObject* owner, std::function<void()> last)
{
    // Entries of destroyed owners are dropped here, so the list does not grow with them.
    std::erase_if(lastWords(), [](const auto& word) { return word.first.isNull(); });
    lastWords().emplace_back(owner, std::move(last));
}

void EndProcess()
{
    for (const auto& [owner, last] : lastWords()) {
        if (owner) {
            last();
        }
    }
    // A poster's file half written beside its destination goes with the process.
    RemovePendingFilesForExit();
    // _Exit need not flush the C streams, so buffered output could be lost without this.
    std::fflush(nullptr);
    std::_Exit(0);
}
