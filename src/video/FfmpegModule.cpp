/*
 * Passes two calls, opening a video file and reading a video's comment, on to functions looked up
 * in a module that the first call loads. The outcome is kept for the life of the process: after a
 * failed load nothing is tried again. Opening then returns the kept error each time, while reading
 * gives an empty comment.
 */
#include "video/FfmpegVideoFile.h"

#include "engine/CoreCount.h"
#include "program/ProgramModule.h"

#include <QCoreApplication>

namespace {
struct LoadedModule {
    OpenFfmpegVideoFileFunction* open = nullptr;
    ReadVideoCommentFunction* readComment = nullptr;
    QString error;
};

LoadedModule load()
{
    LoadedModule loaded;
    // Never closed: the video files it makes run its code until they are destroyed.
    void* module = LoadProgramModule(QStringLiteral(ICEBERG_FFMPEG_MODULE_NAME), loaded.error);
    if (module == nullptr) {
        return loaded;
    }
    loaded.open = reinterpret_cast<OpenFfmpegVideoFileFunction*>(
        ProgramModuleFunction(module, OpenFfmpegVideoFileSymbol, loaded.error));
    loaded.readComment = reinterpret_cast<ReadVideoCommentFunction*>(
        ProgramModuleFunction(module, ReadVideoCommentSymbol, loaded.error));
    // Both functions or neither: a module that lacks one counts as not loaded, so each caller
    // tests only its own pointer.
    if (loaded.open == nullptr || loaded.readComment == nullptr) {
        loaded.open = nullptr;
        loaded.readComment = nullptr;
    }
    return loaded;
}

const LoadedModule& loadedModule()
{
    // Initialised once even when several threads come here together; the others wait until load()
    // has ended.
    static const LoadedModule module = load();
    return module;
}
}

OpenedVideoFile OpenFfmpegVideoFile(VideoBytes& bytes, VideoFormat format, QSize size, int fps,
                                    const GifColours& paletteColours, const QByteArray& description,
                                    const VideoEncoding& encoding)
{
    const LoadedModule& module = loadedModule();
    if (module.open == nullptr) {
        return {nullptr,
                QCoreApplication::translate("VideoFile", "cannot load the video encoder: %1").arg(module.error)};
    }
    OpenedVideoFile opened;
    // A count of zero or less leaves the choice to CoreCount().
    const int threads = encoding.threads > 0 ? encoding.threads : CoreCount();
    module.open({bytes, format, size, fps, paletteColours, description, threads, encoding}, opened);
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
