#include "video/FfmpegVideoFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {
struct LoadedModule {
    OpenFfmpegVideoFileFunction* open = nullptr;
    QString error;
};

// Beside the program, or a folder above it for the tests, in the build tree; under the library folder once
// installed.
LoadedModule load()
{
    const QDir programFolder(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    const QString candidates[] = {
        programFolder.filePath(QStringLiteral(ICEBERG_FFMPEG_MODULE_NAME)),
        programFolder.filePath(QStringLiteral("../" ICEBERG_FFMPEG_MODULE_NAME)),
        programFolder.filePath(QStringLiteral(ICEBERG_FFMPEG_MODULE_DIR "/" ICEBERG_FFMPEG_MODULE_NAME)),
    };
    QString error;
    for (const QString& candidate : candidates) {
        if (!QFileInfo::exists(candidate)) {
            continue;
        }
        // Never closed: the video files it makes run its code until they are destroyed.
        void* module = ::dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            error = QString::fromLocal8Bit(::dlerror());
            continue;
        }
        if (auto* open = reinterpret_cast<OpenFfmpegVideoFileFunction*>(::dlsym(module, OpenFfmpegVideoFileSymbol))) {
            return {open, QString()};
        }
        error = QString::fromLocal8Bit(::dlerror());
    }
    return {nullptr, error.isEmpty() ? QStringLiteral("%1 not found").arg(QDir::cleanPath(candidates[2])) : error};
}
}

OpenedVideoFile OpenFfmpegVideoFile(const QString& path, VideoFormat format, QSize size, int fps,
                                    const std::vector<QImage>& paletteSamples)
{
    static const LoadedModule module = load();
    if (module.open == nullptr) {
        return {nullptr, QStringLiteral("cannot load the video encoder: %1").arg(module.error)};
    }
    OpenedVideoFile opened;
    module.open({path, format, size, fps, paletteSamples}, opened);
    return opened;
}
