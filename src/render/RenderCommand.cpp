#include "render/RenderCommand.h"
#include "engine/TaskGroup.h"

#include "fractal/ParameterText.h"
#include "recipe/PictureRecipe.h"
#include "fractal/ScenePictures.h"
#include "fractal/VariationGrid.h"
#include "render/JourneyCommand.h"
#include "render/ArgumentText.h"
#include "render/BatchFile.h"
#include "render/JourneyOptions.h"
#include "render/ProgressBar.h"
#include "render/RenderCommandLine.h"
#include "render/RunStatus.h"
#include "render/StopSignals.h"
#include "surface/BasePictures.h"
#include "files/FileNames.h"
#include "engine/CoreCount.h"
#include "files/PictureFile.h"
#include "files/PictureMetadata.h"
#include "files/QuietLibraries.h"
#include "files/ReplacingFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDevice>
#include <QSet>

#include <algorithm>
#include <memory>
#include <new>
#include <system_error>
#include <tuple>
#include <vector>

#include <cstdio>

#include <unistd.h>

FractalParameters RenderParameters(const RenderOptions& options, const QLocale& locale)
{
    FractalParameters parameters;
    parameters.GridStep = GridStepOf(options.quality);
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

PicturesWanted PicturesWantedBy(const RenderOptions& options)
{
    if (options.previewPath.isEmpty()) {
        return PicturesWanted::Scene;
    }
    return options.scenePath.isEmpty() ? PicturesWanted::Preview : PicturesWanted::Both;
}

std::optional<RenderedPictures> RenderPictures(const FractalParameters& parameters, int scale, std::uint64_t sequence,
                                               const std::atomic<bool>* stop,
                                               const std::function<void(double)>& progress, PicturesWanted wanted)
{
    RenderedPictures pictures;
    // Beside the scene, on a worker, or on this thread after it where none is free.
    TaskGroup preview(wanted != PicturesWanted::Scene ? 1 : 0, DrawingPriority::Poster,
                      [&](int) { pictures.preview = DrawPreviewPicture(parameters, scale); });
    if (wanted != PicturesWanted::Preview) {
        std::optional<QImage> scene
            = DrawScenePicture(parameters, scale, UniformRandomSequence::after(sequence), stop, progress);
        if (!scene) {
            return std::nullopt;
        }
        pictures.scene = std::move(*scene);
    }
    preview.waitForAll();
    const SceneRecipe label = PictureLabel(parameters, scale, sequence != 0 ? std::optional(sequence) : std::nullopt);
    for (QImage* picture : {&pictures.scene, &pictures.preview}) {
        if (!picture->isNull()) {
            LabelPicture(*picture, label);
        }
    }
    return pictures;
}

namespace {
struct Output {
    const char* option;
    const QString& path;
    const QByteArray& format;
    std::unique_ptr<PendingPictureFile> file; // none for standard output
};

QString failure(const Output& output, const QString& reason)
{
    return QCoreApplication::translate("iceberg-render", "%1 %2: cannot write: %3")
        .arg(QLatin1String(output.option), QuotedName(output.path), reason);
}

// The pictures named in the options, each with its pending file, in the order scene, preview.
std::vector<Output> outputsOf(const RenderOptions& options, const std::atomic<bool>* stop)
{
    std::vector<Output> outputs;
    for (const auto& [option, path, format] : {std::tuple{"--scene", &options.scenePath, &options.sceneFormat},
                                               std::tuple{"--preview", &options.previewPath, &options.previewFormat}}) {
        if (path->isEmpty()) {
            continue;
        }
        outputs.push_back({option, *path, *format, nullptr});
        if (*path != StandardOutputName) {
            outputs.back().file = std::make_unique<PendingPictureFile>(*path, stop);
        }
    }
    return outputs;
}

// Opened before the drawing, so that a name that cannot be written is told at once, not after it.
QString openAll(std::vector<Output>& outputs)
{
    for (Output& output : outputs) {
        if (output.file) {
            if (const FileFailure reason = output.file->open(); reason.failed()) {
                return failure(output, FailureText(reason));
            }
        }
    }
    return QString();
}

QString writeAll(std::vector<Output>& outputs, const RenderedPictures& pictures, QIODevice& standardOutput,
                 const std::atomic<bool>* stop)
{
    const auto pictureOf = [&pictures](const Output& output) -> const QImage& {
        return QLatin1String(output.option) == QLatin1String("--scene") ? pictures.scene : pictures.preview;
    };
    // Each picture goes to its pending file, or into memory for standard output. Two PNG files, the common case, are
    // written at once, the first on this thread and the other beside it: the PNG encoder shares nothing between
    // pictures, and each file's sync waits for the disk.
    const bool filesAtOnce = std::all_of(outputs.begin(), outputs.end(), [](const Output& output) {
        return output.file && output.format == QByteArrayLiteral("png");
    });
    const TasksOnAllCores strips(DrawingPriority::Poster);
    std::vector<FileFailure> written(outputs.size());
    const auto write = [&](int index) {
        Output& output = outputs[std::size_t(index)];
        written[std::size_t(index)] = output.file->write(pictureOf(output), output.format, &strips);
    };
    std::optional<TaskGroup> together;
    if (filesAtOnce) {
        together.emplace(int(outputs.size()), DrawingPriority::Poster, write);
    }
    QByteArray forStandardOutput;
    const Output* toStandardOutput = nullptr;
    for (std::size_t index = 0; index < outputs.size(); ++index) {
        Output& output = outputs[index];
        FileFailure reason;
        if (output.file) {
            if (together) {
                together->waitFor(int(index));
            } else {
                write(int(index));
            }
            reason = written[index];
        } else {
            toStandardOutput = &output;
            QBuffer buffer(&forStandardOutput);
            buffer.open(QIODevice::WriteOnly);
            reason = WritePicture(buffer, pictureOf(output), output.format, &strips);
        }
        if (reason.failed()) {
            return failure(output, FailureText(reason));
        }
    }
    if (stop != nullptr && stop->load()) {
        return QCoreApplication::translate("iceberg-render", "stopped");
    }
    // Standard output before any commit: a closed pipe or a full disk there changes no file either.
    if (toStandardOutput != nullptr) {
        if (standardOutput.write(forStandardOutput) != forStandardOutput.size()) {
            return failure(*toStandardOutput, standardOutput.errorString());
        }
    }
    if (stop != nullptr && stop->load()) {
        return QCoreApplication::translate("iceberg-render", "stopped");
    }
    // Only the renames are left, which fail rarely; a failure puts back what the earlier ones replaced.
    for (std::size_t index = 0; index < outputs.size(); ++index) {
        if (!outputs[index].file) {
            continue;
        }
        if (const FileFailure reason = outputs[index].file->commit(); reason.failed()) {
            for (std::size_t earlier = 0; earlier < index; ++earlier) {
                if (outputs[earlier].file) {
                    outputs[earlier].file->undo();
                }
            }
            return failure(outputs[index], FailureText(reason));
        }
    }
    return QString();
}

bool isTerminal(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file != nullptr && file->handle() >= 0 && ::isatty(file->handle()) == 1;
}

QString notEnoughMemory(const RenderOptions& options)
{
    const bool scene = !options.scenePath.isEmpty();
    const QSize size = (scene ? QSize(SceneWidth, SceneHeight) : QSize(PreviewSize, PreviewSize)) * options.scale;
    const qint64 megabytes = MegabytesUp(PictureMemoryNeed(size));
    return (scene ? QCoreApplication::translate(
                "iceberg-render", "the scene at scale %1, %2 x %3 pixels, needs %4 MB of memory, more than there is")
                  : QCoreApplication::translate(
                      "iceberg-render",
                      "the preview at scale %1, %2 x %3 pixels, needs %4 MB of memory, more than there is"))
        .arg(options.scale)
        .arg(size.width())
        .arg(size.height())
        .arg(megabytes);
}
}

QString WritePictures(const RenderedPictures& pictures, const RenderOptions& options, QIODevice& standardOutput,
                      const std::atomic<bool>* stop)
{
    std::vector<Output> outputs = outputsOf(options, stop);
    const QString reason = openAll(outputs);
    return reason.isEmpty() ? writeAll(outputs, pictures, standardOutput, stop) : reason;
}

namespace {
// A scene's file of --scene-dir that was not written, by its own name in the folder.
QString sceneFileFailure(const QString& path, const FileFailure& failure)
{
    return QStringLiteral("--scene-dir %1: %2").arg(QuotedArgument(path), FailureText(failure));
}

// --scene-dir made where it is missing, ending in '/'; empty when it cannot be made, which err is told.
QString madeSceneFolder(const RenderOptions& options, QTextStream& err)
{
    // By the bytes of its name, as every name the program takes.
    if (const int error = MakeFolders(options.sceneDir); error != 0) {
        TellLine(err, QCoreApplication::translate("iceberg-render", "--scene-dir %1: the folder cannot be made: %2")
                          .arg(QuotedArgument(options.sceneDir), FailureText(FileFailure::system(error))));
        return QString();
    }
    return options.sceneDir.endsWith(QLatin1Char('/')) ? options.sceneDir : options.sceneDir + QLatin1Char('/');
}

// The variations all at once, the sheet written as the scene's picture is, and each scene in the folder. Every
// file is opened before the drawing and written whole before the first takes its place, so that a failure leaves
// every file as it was.
int runVariations(const RenderOptions& options, std::vector<Output>& outputs, QIODevice& out, QTextStream& err)
{
    std::vector<QString> paths;
    std::vector<std::unique_ptr<PendingPictureFile>> files;
    if (!options.sceneDir.isEmpty()) {
        if (madeSceneFolder(options, err).isEmpty()) {
            return FailedStatus;
        }
        for (int number = 1; number <= options.variations; ++number) {
            paths.push_back(VariationFilePath(options.sceneDir, number));
            // Names of the program's own in the folder: never written through a link.
            files.push_back(std::make_unique<PendingPictureFile>(paths.back(), &StopRequested(), LinksAtName::Refused));
            if (const FileFailure failure = files.back()->open(); failure.failed()) {
                TellLine(err, sceneFileFailure(paths.back(), failure));
                return FailedStatus;
            }
        }
    }
    const FractalParameters centre = RenderParameters(options);
    std::vector<FractalParameters> parameters;
    for (const ParameterPoint& c : VariationRing({centre.Cx, centre.Cy}, options.radius, options.variations)) {
        parameters.push_back({c.Cx, c.Cy, centre.GridStep});
    }
    std::vector<QImage> scenes;
    try {
        scenes = DrawVariationScenes(parameters, UniformRandomSequence::after(options.sequence), DrawingPriority::Poster,
                                     options.scale);
    } catch (const std::bad_alloc&) {
        // Each a scene, wherever it is written.
        RenderOptions eachAScene = options;
        eachAScene.scenePath = StandardOutputName;
        TellLine(err, notEnoughMemory(eachAScene));
        return FailedStatus;
    }
    if (StopRequested().load()) {
        return StoppedStatus();
    }
    const QuietLibraries quiet;
    for (std::size_t index = 0; index < files.size(); ++index) {
        LabelPicture(scenes[index], PictureLabel(parameters[index], options.scale,
                                                 options.sequence != 0 ? std::optional(options.sequence) : std::nullopt));
        if (const FileFailure failure = files[index]->write(scenes[index], "png"); failure.failed()) {
            return EndOfRun(err, sceneFileFailure(paths[index], failure));
        }
    }
    if (!options.scenePath.isEmpty()) {
        RenderedPictures sheet;
        sheet.scene = VariationSheet(scenes, options.scale);
        if (const QString error = writeAll(outputs, sheet, out, &StopRequested()); !error.isEmpty()) {
            return EndOfRun(err, error);
        }
    }
    // Only the renames are left; a failure puts back what the earlier ones replaced, the sheet too.
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (const FileFailure failure = files[index]->commit(); failure.failed()) {
            for (std::size_t earlier = 0; earlier < index; ++earlier) {
                files[earlier]->undo();
            }
            for (Output& output : outputs) {
                if (output.file) {
                    output.file->undo();
                }
            }
            return EndOfRun(err, sceneFileFailure(paths[index], failure));
        }
    }
    return 0;
}
}

namespace {
struct BatchScene {
    SceneRecipe label; // what its file carries, the sequence given only where it is not 0, as a still's
    QString path;
};

// A scene written before is kept when its file reads back whole, as a picture of the scene's size carrying its
// parameter text: the program replaces a file whole or not at all, so anything else at its name is drawn again.
bool writtenBefore(const BatchScene& scene)
{
    QString problem;
    const QImage picture = ReadPictureFile(scene.path, QByteArray(), problem);
    std::optional<SceneRecipe> carried = ReadSceneRecipe(picture.text(PictureDescriptionKey));
    if (picture.isNull() || picture.size() != QSize(SceneWidth, SceneHeight) * scene.label.Scale || !carried) {
        return false;
    }
    // Whichever version wrote it: the version is informative only.
    carried->Version = scene.label.Version;
    return *carried == scene.label;
}

// At most this many pixels of scenes in memory at once, those drawn and those waiting for their files: 64 scenes
// at K = 1, one at K = 8.
constexpr qint64 BatchPixelsInFlight = 64LL * SceneWidth * SceneHeight;

// The scenes of the batch not yet in the folder, all at once on every core, each drawn and written by its task.
int runBatch(const RenderOptions& options, QTextStream& err)
{
    const QString folder = madeSceneFolder(options, err);
    if (folder.isEmpty()) {
        return FailedStatus;
    }
    std::vector<BatchScene> scenes;
    QSet<QString> named;
    int largestScale = 1;
    const QByteArray batchFile = ReplacingFile::resolvedPath(options.batchPath);
    for (const SceneRecipe& line : options.batch) {
        BatchScene scene;
        scene.label = PictureLabel(ParametersOf(line), line.Scale,
                                   line.Sequence.value_or(0) != 0 ? line.Sequence : std::nullopt);
        const QString name = BatchSceneName(scene.label);
        scene.path = folder + name;
        if (ReplacingFile::resolvedPath(scene.path) == batchFile) {
            TellLine(err, QCoreApplication::translate("iceberg-render", "--batch %1 is one of the scenes of --scene-dir %2")
                              .arg(QuotedArgument(options.batchPath), QuotedArgument(options.sceneDir)));
            return FailedStatus;
        }
        if (named.contains(name) || writtenBefore(scene)) {
            continue;
        }
        named.insert(name);
        // Told before anything is drawn, as a still's file is.
        if (const FileFailure refused = ReplacingFile::refusal(scene.path, LinksAtName::Refused); refused.failed()) {
            TellLine(err, sceneFileFailure(scene.path, refused));
            return FailedStatus;
        }
        largestScale = std::max(largestScale, scene.label.Scale);
        scenes.push_back(std::move(scene));
    }
    if (scenes.empty()) {
        return 0;
    }
    // A folder that takes no new file is told now, not after the first scene's drawing.
    if (const FileFailure failure = ReplacingFile(scenes.front().path, LinksAtName::Refused).open(); failure.failed()) {
        TellLine(err, sceneFileFailure(scenes.front().path, failure));
        return FailedStatus;
    }
    const qint64 scenePixels = qint64(SceneWidth) * SceneHeight * largestScale * largestScale;
    const int inFlight = int(std::clamp<qint64>(BatchPixelsInFlight / scenePixels, 1, std::max(CoreCount(), 1)));

    std::vector<FileFailure> failures(scenes.size());
    std::vector<char> outOfMemory(scenes.size(), 0);
    const auto drawAndWrite = [&](int index) {
        const BatchScene& scene = scenes[std::size_t(index)];
        try {
            std::optional<QImage> picture
                = DrawScenePicture(ParametersOf(scene.label), scene.label.Scale,
                                   UniformRandomSequence::after(scene.label.Sequence.value_or(0)), &StopRequested(),
                                   {}, DrawingPriority::Poster);
            if (!picture) {
                return;
            }
            LabelPicture(*picture, scene.label);
            // The labels are set on a copy of the picture, which comes out empty when there was no room for it.
            if (picture->isNull()) {
                outOfMemory[std::size_t(index)] = 1;
                return;
            }
            failures[std::size_t(index)]
                = SavePictureFile(scene.path, *picture, "png", &StopRequested(), LinksAtName::Refused);
        } catch (const std::bad_alloc&) {
            outOfMemory[std::size_t(index)] = 1;
        }
    };
    int status = 0;
    QString failure;
    {
        ProgressBar bar(ProgramStandardError());
        const QuietLibraries quiet;
        // Each scene spreads its own columns over the workers as well: a task that waits for jobs.
        TaskGroup group(int(scenes.size()), DrawingPriority::Poster, drawAndWrite,
                        {.stop = &StopRequested(), .allowed = inFlight, .waitsForJobs = true});
        for (int index = 0; index < int(scenes.size()); ++index) {
            if (!group.waitFor(index) || StopRequested().load()) {
                status = StoppedStatus();
                break;
            }
            if (outOfMemory[std::size_t(index)]) {
                RenderOptions scene;
                scene.scenePath = scenes[std::size_t(index)].path;
                scene.scale = scenes[std::size_t(index)].label.Scale;
                failure = notEnoughMemory(scene);
                break;
            }
            if (failures[std::size_t(index)].failed()) {
                failure = sceneFileFailure(scenes[std::size_t(index)].path, failures[std::size_t(index)]);
                break;
            }
            bar.show(double(index + 1) / double(scenes.size()));
            group.allow(index + 1 + inFlight);
        }
    }
    if (status == 0 && !failure.isEmpty()) {
        TellLine(err, failure);
        return FailedStatus;
    }
    return status;
}
}

int RunIcebergRender(const QStringList& arguments, QIODevice& out, QTextStream& err)
{
    const auto tell = [&err](const QString& reason) {
        TellLine(err, reason);
        return FailedStatus;
    };
    const RenderCommandLine line(arguments);
    if (line.asksForJourney() && !line.asksForHelp() && !line.asksForVersion()) {
        return RunJourneyCommand(line, out, err);
    }
    const ParsedRenderOptions parsed = RenderOptionsOf(line);
    if (!parsed.error.isEmpty()) {
        return TellArgumentMistake(err, parsed.error);
    }
    const RenderOptions& options = parsed.options;
    if (options.showHelp || options.showVersion) {
        out.write((options.showHelp ? RenderUsage() + JourneyUsage() : RenderVersion()).toUtf8());
        return 0;
    }
    if (options.scenePath.isEmpty() && options.previewPath.isEmpty() && options.sceneDir.isEmpty()) {
        return TellArgumentMistake(
            err, QCoreApplication::translate("iceberg-render",
                                             "no picture named: give --scene FILE, --preview FILE or both"));
    }
    if ((options.scenePath == StandardOutputName || options.previewPath == StandardOutputName) && isTerminal(out)) {
        return tell(QCoreApplication::translate(
                        "iceberg-render", "%1 '-': standard output is a terminal; a picture is not written to one")
                        .arg(options.scenePath == StandardOutputName ? QStringLiteral("--scene")
                                                                     : QStringLiteral("--preview")));
    }
    std::vector<Output> outputs = outputsOf(options, &StopRequested());
    if (const QString reason = openAll(outputs); !reason.isEmpty()) {
        return tell(reason);
    }
    if (options.variations > 0) {
        return runVariations(options, outputs, out, err);
    }
    if (!options.batch.empty()) {
        return runBatch(options, err);
    }
    std::optional<RenderedPictures> pictures;
    try {
        ProgressBar bar(ProgramStandardError());
        pictures = RenderPictures(
            RenderParameters(options), options.scale, options.sequence, &StopRequested(),
            // Reckoned from a scan of the whole grid, which an empty iceberg costs twice.
            bar.shows() ? std::function<void(double)>([&bar](double done) { bar.show(done); })
                        : std::function<void(double)>(),
            PicturesWantedBy(options));
    } catch (const std::bad_alloc&) {
        return tell(notEnoughMemory(options));
    }
    if (!pictures) {
        return StoppedStatus();
    }
    if (StopRequested().load()) {
        return StoppedStatus();
    }
    QString error;
    {
        const QuietLibraries quiet;
        error = writeAll(outputs, *pictures, out, &StopRequested());
    }
    return EndOfRun(err, error);
}
