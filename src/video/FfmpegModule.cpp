#include "video/FfmpegVideoFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {
struct LoadedModule {
    OpenFfmpegVideoFileFunction* open = nullptr;
    ReadVideoCommentFunction* readComment = nullptr;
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
        auto* open = reinterpret_cast<OpenFfmpegVideoFileFunction*>(::dlsym(module, OpenFfmpegVideoFileSymbol));
        auto* readComment = reinterpret_cast<ReadVideoCommentFunction*>(::dlsym(module, ReadVideoCommentSymbol));
        if (open != nullptr && readComment != nullptr) {
            return {open, readComment, QString()};
        }
        error = QString::fromLocal8Bit(::dlerror());
    }
    return {nullptr, nullptr,
            error.isEmpty() ? QStringLiteral("%1 not found").arg(QDir::cleanPath(candidates[2])) : error};
}

const LoadedModule& loadedModule()
{
    static const LoadedModule module = load();
    return module;
}
}

OpenedVideoFile OpenFfmpegVideoFile(const QString& path, VideoFormat format, QSize size, int fps,
                                    const std::vector<QImage>& paletteSamples, const QByteArray& description)
{
    const LoadedModule& module = loadedModule();
    if (module.open == nullptr) {
        return {nullptr, QStringLiteral("cannot load the video encoder: %1").arg(module.error)};
    }
    OpenedVideoFile opened;
    module.open({path, format, size, fps, paletteSamples, description}, opened);
    return opened;
}

QByteArray ReadFfmpegVideoComment(const QString& path)
{
    const LoadedModule& module = loadedModule();
    QByteArray comment;
    if (module.readComment != nullptr) {
        module.readComment(path, comment);
    }
    return comment;
}
