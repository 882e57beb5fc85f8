#include "RenderCommand.h"

#include "ParameterText.h"
#include "Poster.h"
#include "ProgressBar.h"
#include "StopSignals.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

#include <iterator>
#include <memory>

namespace {
constexpr int BadUsage = 2;

// A file that refuses every write once a stop is asked for, so that an image writer in the middle of a large
// picture gives up at its next write, and the file is never committed.
class StoppableSaveFile final : public QSaveFile {
public:
    StoppableSaveFile(const QString& path, const std::atomic<bool>* stop)
        : QSaveFile(path)
        , stop_(stop)
    {
    }

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
            setErrorString(QStringLiteral("stopped"));
            return -1;
        }
        return QSaveFile::writeData(data, size);
    }

private:
    const std::atomic<bool>* stop_;
};
}

FractalParameters RenderParameters(const RenderOptions& options, const QLocale& locale)
{
    FractalParameters parameters;
    if (options.quality == RenderQuality::Low) {
        ToggleQuality(parameters);
    }
    if (options.typedC) {
        parameters.Cx = options.typedC->Cx;
        parameters.Cy = options.typedC->Cy;
    } else {
        const ParameterPoint c = PresetAsShown(options.preset, locale);
        parameters.Cx = c.Cx;
        parameters.Cy = c.Cy;
    }
    return parameters;
}

std::optional<RenderedPictures> RenderPictures(const FractalParameters& parameters, int scale,
                                               const std::atomic<bool>* stop,
                                               const std::function<void(double)>& progress)
{
    QImage preview = DrawPreviewPicture(parameters, scale);
    std::optional<QImage> scene = DrawScenePicture(parameters, scale, stop, progress);
    if (!scene) {
        return std::nullopt;
    }
    return RenderedPictures{std::move(*scene), std::move(preview)};
}

QString WritePictures(const RenderedPictures& pictures, const RenderOptions& options, QIODevice& standardOutput,
                      const std::atomic<bool>* stop)
{
    struct Output {
        const char* option;
        const QString& path;
        const QByteArray& format;
        const QImage& picture;
        std::unique_ptr<QSaveFile> file; // none for standard output
    };
    Output outputs[] = {
        {"--scene", options.scenePath, options.sceneFormat, pictures.scene, nullptr},
        {"--preview", options.previewPath, options.previewFormat, pictures.preview, nullptr},
    };
    const auto failure = [](const Output& output, const QString& reason) {
        return QStringLiteral("%1 '%2': cannot write: %3").arg(QLatin1String(output.option), output.path, reason);
    };
    const auto removeCommitted = [&outputs](int count) {
        for (int index = 0; index < count; ++index) {
            if (outputs[index].file) {
                QFile::remove(outputs[index].path);
            }
        }
    };

    // Each picture goes to a temporary file beside its destination, or into memory for standard output; a file
    // not committed is removed with it.
    QByteArray forStandardOutput;
    const Output* toStandardOutput = nullptr;
    for (Output& output : outputs) {
        QBuffer buffer(&forStandardOutput);
        QIODevice* device = &buffer;
        if (output.path == StandardOutputName) {
            toStandardOutput = &output;
        } else {
            output.file = std::make_unique<StoppableSaveFile>(output.path, stop);
            device = output.file.get();
        }
        if (!device->open(QIODevice::WriteOnly)) {
            return failure(output, device->errorString());
        }
        QImageWriter writer(device, output.format);
        if (output.format == "png") {
            // For PNG the quality is the compression: 80 is zlib's fastest level, 2.5 times faster than the
            // default on a poster for a tenth more bytes.
            writer.setQuality(80);
        }
        if (!writer.write(output.picture)) {
            return failure(output, output.file && !output.file->errorString().isEmpty() ? output.file->errorString()
                                                                                       : writer.errorString());
        }
    }
    if (stop != nullptr && stop->load()) {
        return QStringLiteral("stopped");
    }
    // Only the renames and the copy to standard output are left, which fail rarely; a failure takes the files
    // already committed away again.
    for (int index = 0; index < int(std::size(outputs)); ++index) {
        if (outputs[index].file && !outputs[index].file->commit()) {
            removeCommitted(index);
            return failure(outputs[index], outputs[index].file->errorString());
        }
    }
    if (toStandardOutput != nullptr) {
        if (standardOutput.write(forStandardOutput) != forStandardOutput.size()) {
            removeCommitted(int(std::size(outputs)));
            return failure(*toStandardOutput, standardOutput.errorString());
        }
    }
    return QString();
}

int RunIcebergRender(const QStringList& arguments, QIODevice& out, QTextStream& err)
{
    const auto fail = [&err](const QString& reason) {
        // One line of reason and one of advice, not the whole help text.
        err << "iceberg-render: " << reason << '\n' << "Try 'iceberg-render --help'.\n";
        err.flush();
        return BadUsage;
    };
    const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
    if (!parsed.error.isEmpty()) {
        return fail(parsed.error);
    }
    if (parsed.options.showHelp || parsed.options.showVersion) {
        out.write((parsed.options.showHelp ? RenderUsage() : RenderVersion()).toUtf8());
        return 0;
    }
    std::optional<RenderedPictures> pictures;
    {
        ProgressBar bar(stderr);
        pictures = RenderPictures(RenderParameters(parsed.options), parsed.options.scale, &StopRequested(),
                                  [&bar](double done) { bar.show(done); });
    }
    const QString error = pictures ? WritePictures(*pictures, parsed.options, out, &StopRequested()) : QString();
    if (StopRequested().load()) {
        return StoppedStatus();
    }
    if (!error.isEmpty()) {
        return fail(error);
    }
    return 0;
}
