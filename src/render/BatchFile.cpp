/*
 * Turns a text file of recipes into scenes, all or nothing, and names the picture each scene is
 * drawn into. ReadBatchFile passes its lines to ReadSceneRecipe and stops at the first refusal;
 * BatchSceneName goes back from a scene to text through WriteSceneRecipe.
 */
#include "render/BatchFile.h"

#include "files/FileFailure.h"
#include "files/InputFile.h"

#include <QCoreApplication>
#include <QStringList>

BatchReading ReadBatchFile(const QString& path)
{
    BatchReading reading;
    const InputBytes input = ReadInputFile(path, MaxBatchFileBytes);
    if (input.failure.failed()) {
        reading.problem = FailureText(input.failure);
        return reading;
    }
    if (input.tooLarge) {
        reading.problem = QCoreApplication::translate("iceberg-render", "larger than %1 MB")
                              .arg(MaxBatchFileBytes >> 20);
        return reading;
    }
    const QStringList lines = QString::fromUtf8(input.bytes).split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        QString problem;
        std::optional<SceneRecipe> scene = ReadSceneRecipe(line, problem);
        if (!scene) {
            reading.scenes.clear();
            reading.problem = QCoreApplication::translate("iceberg-render", "line %1: %2").arg(index + 1).arg(problem);
            return reading;
        }
        reading.scenes.push_back(std::move(*scene));
    }
    if (reading.scenes.empty()) {
        reading.problem = QCoreApplication::translate("iceberg-render", "no parameter text in it");
    }
    return reading;
}

QString BatchSceneName(const SceneRecipe& scene)
{
    // Everything after the first colon, so a later colon stays.
    QStringList pairs = WriteSceneRecipe(scene).section(QLatin1Char(':'), 1).split(QLatin1Char(';'));
    pairs.removeIf([](const QString& pair) { return pair.startsWith(QLatin1String("version=")); });
    return pairs.join(QLatin1Char('_')) + QStringLiteral(".png");
}
