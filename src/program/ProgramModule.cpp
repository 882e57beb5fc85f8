/*
 * Finds a shared library in up to three places by path, loads it, and then looks up functions in
 * it by name, with failures passed back as text.
 */
#include "program/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

void* LoadProgramModule(const QString& fileName, QString& error)
{
    // The link is resolved to the real executable, so neither the working directory nor a symlink
    // used to start the program changes where the search begins.
    const QDir programFolder(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    const QString candidates[] = {
        programFolder.filePath(fileName),
        programFolder.filePath(QStringLiteral("../") + fileName),
        programFolder.filePath(QStringLiteral(ICEBERG_MODULE_DIR "/") + fileName),
    };
    error.clear();
    for (const QString& candidate : candidates) {
        if (!QFileInfo::exists(candidate)) {
            continue;
        }
        if (void* module = ::dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL)) {
            return module;
        }
        // A candidate that exists but does not load does not stop the search; the last such reason
        // is reported if none loads.
        error = QString::fromLocal8Bit(::dlerror());
    }
    if (error.isEmpty()) {
        error = QCoreApplication::translate("ProgramModule", "%1 not found").arg(QDir::cleanPath(candidates[2]));
    }
    return nullptr;
}

void* ProgramModuleFunction(void* module, const char* name, QString& error)
{
    void* function = ::dlsym(module, name);
    if (function == nullptr) {
        error = QString::fromLocal8Bit(::dlerror());
    }
    return function;
}
