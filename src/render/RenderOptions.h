#pragma once

#include "fractal/FractalParameters.h"
#include "recipe/SceneRecipe.h"
#include "surface/Scale.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The file name that stands for standard output.
inline const QString StandardOutputName = QStringLiteral("-");

// What iceberg-render draws and where it writes it.
struct RenderOptions {
    int preset = 1; // button "1" to "5"; ignored when typedC is set
    std::optional<ParameterPoint> typedC; // --cx and --cy, used as given
    Quality quality = Quality::High;
    int scale = 1; // both pictures this many times larger and denser
    std::uint64_t sequence = 0; // random values drawn before the scene, as a window tells them
    QString scenePath; // empty: not written; a run names one picture at least
    QString previewPath;
    QByteArray sceneFormat = "png"; // a format QImageWriter writes, from the file's suffix
    QByteArray previewFormat = "png";
    // --variations N: the scenes of c and of N - 1 around it at --radius, as a contact sheet in the scene's file
    // and each in a file of --scene-dir with its parameter text; 0 for the one scene.
    int variations = 0;
    double radius = 0.01;
    QString sceneDir;
    // --batch FILE: the scenes of its lines, each in a file of --scene-dir named after it; empty for none.
    QString batchPath;
    std::vector<SceneRecipe> batch;
    bool showHelp = false;
    bool showVersion = false;
};

struct ParsedRenderOptions {
    RenderOptions options;
    QString error; // one line naming the bad argument; empty when the arguments are good
};

class RenderCommandLine;

// The arguments without the program name, file names as FileNameFromBytes reads them, or the line read from them,
// as a still's. Arguments that name no picture are good here, for the parameters alone. Numbers are read in the C
// locale, whatever the user's locale.
ParsedRenderOptions ParseRenderOptions(const QStringList& arguments);
ParsedRenderOptions RenderOptionsOf(const RenderCommandLine& line);

// DIR/variation-N.png, N from 1: the file of a variation in --scene-dir.
QString VariationFilePath(const QString& sceneDir, int number);

QString RenderUsage();
QString RenderVersion();
