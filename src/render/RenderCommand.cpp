#include "RenderCommand.h"

#include "BasePictures.h"
#include "IcebergScene.h"
#include "JuliaPreview.h"
#include "ParameterText.h"
#include "UniformRandom.h"

#include <QFile>
#include <QSaveFile>

#include <memory>

namespace {
constexpr int BadUsage = 2;

// As a field of the window: writing the text makes the field read it back into the parameter.
double throughField(double value, const QLocale& locale)
{
    return ReadParameterText(WriteParameterText(value, locale), locale).value_or(value);
}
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
        const ParameterPoint& row = Presets[std::size_t(options.preset - 1)];
        parameters.Cx = row.Cx;
        parameters.Cy = row.Cy;
        parameters.Cx = throughField(parameters.Cx, locale);
        parameters.Cy = throughField(parameters.Cy, locale);
    }
    return parameters;
}

std::optional<RenderedPictures> RenderPictures(const FractalParameters& parameters, int scale,
                                               const std::atomic<bool>* stop,
                                               const std::function<void(double)>& progress)
{
    DrawingSurface Pic2 = MakePreviewSurface(scale);
    DrawJuliaPreview(Pic2, parameters, scale);
    QImage preview = Pic2.snapshot();
    UniformRandomSequence random;
    DrawingSurface Picture1 = MakeSceneSurface(scale);
    if (!DrawIcebergScene(Picture1, parameters, {random, scale, {}, progress, stop})) {
        return std::nullopt;
    }
    return RenderedPictures{Picture1.takePicture(), std::move(preview)};
}

QString WritePictures(const RenderedPictures& pictures, const RenderOptions& options)
{
    struct Output {
        const char* option;
        const QString& path;
        const QImage& picture;
        std::unique_ptr<QSaveFile> file;
    };
    Output outputs[] = {
        {"--scene", options.scenePath, pictures.scene, nullptr},
        {"--preview", options.previewPath, pictures.preview, nullptr},
    };
    const auto failure = [](const Output& output, const QString& reason) {
        return QStringLiteral("%1 '%2': cannot write: %3").arg(QLatin1String(output.option), output.path, reason);
    };

    // Each picture goes to a temporary file beside its destination; a file not committed is removed with it.
    for (Output& output : outputs) {
        output.file = std::make_unique<QSaveFile>(output.path);
        if (!output.file->open(QIODevice::WriteOnly)) {
            return failure(output, output.file->errorString());
        }
        if (!output.picture.save(output.file.get(), "PNG")) {
            return failure(output, output.file->errorString());
        }
    }
    // Only the renames are left, which fail rarely; a second failure takes the first file away again.
    if (!outputs[0].file->commit()) {
        return failure(outputs[0], outputs[0].file->errorString());
    }
    if (!outputs[1].file->commit()) {
        QFile::remove(outputs[0].path);
        return failure(outputs[1], outputs[1].file->errorString());
    }
    return QString();
}

int RunIcebergRender(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
    if (!parsed.error.isEmpty()) {
        err << "iceberg-render: " << parsed.error << '\n' << RenderUsage();
        err.flush();
        return BadUsage;
    }
    if (parsed.options.showHelp) {
        out << RenderUsage();
        out.flush();
        return 0;
    }
    const std::optional<RenderedPictures> pictures = RenderPictures(RenderParameters(parsed.options));
    const QString error = WritePictures(*pictures, parsed.options);
    if (!error.isEmpty()) {
        err << "iceberg-render: " << error << '\n' << RenderUsage();
        err.flush();
        return BadUsage;
    }
    return 0;
}
