#include "render/RenderCommand.h"

#include "fractal/ParameterText.h"
#include "surface/PictureFile.h"
#include "fractal/Poster.h"
#include "render/JourneyCommand.h"
#include "render/JourneyOptions.h"
#include "render/ProgressBar.h"
#include "render/StopSignals.h"

#include <QBuffer>
#include <QFile>

#include <iterator>
#include <memory>

namespace {
constexpr int BadUsage = 2;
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
        std::unique_ptr<PendingPictureFile> file; // none for standard output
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

    // Each picture goes to a pending file beside its destination, or into memory for standard output; a file
    // not committed leaves nothing behind.
    QByteArray forStandardOutput;
    const Output* toStandardOutput = nullptr;
    for (Output& output : outputs) {
        QString reason;
        if (output.path == StandardOutputName) {
            toStandardOutput = &output;
            QBuffer buffer(&forStandardOutput);
            buffer.open(QIODevice::WriteOnly);
            reason = WritePicture(buffer, output.picture, output.format);
        } else {
            output.file = std::make_unique<PendingPictureFile>(output.path, stop);
            reason = output.file->write(output.picture, output.format);
        }
        if (!reason.isEmpty()) {
            return failure(output, reason);
        }
    }
    if (stop != nullptr && stop->load()) {
        return QStringLiteral("stopped");
    }
    // Only the renames and the copy to standard output are left, which fail rarely; a failure takes the files
    // already committed away again.
    for (int index = 0; index < int(std::size(outputs)); ++index) {
        if (outputs[index].file) {
            const QString reason = outputs[index].file->commit();
            if (!reason.isEmpty()) {
                removeCommitted(index);
                return failure(outputs[index], reason);
            }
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
    const bool help = arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
    if (IsJourneyCommand(arguments) && !help && !arguments.contains(QLatin1String("--version"))) {
        return RunJourneyCommand(arguments, out, err);
    }
    const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
    if (!parsed.error.isEmpty()) {
        return fail(parsed.error);
    }
    if (parsed.options.showHelp || parsed.options.showVersion) {
        out.write((parsed.options.showHelp ? RenderUsage() + JourneyUsage() : RenderVersion()).toUtf8());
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
