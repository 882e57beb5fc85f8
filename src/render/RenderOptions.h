#pragma once

#include "FractalParameters.h"

#include <QString>
#include <QStringList>

#include <optional>

enum class RenderQuality { High, Low };

// What iceberg-render draws and where it writes it.
struct RenderOptions {
    int preset = 1; // button "1" to "5"; ignored when typedC is set
    std::optional<ParameterPoint> typedC; // --cx and --cy, used as given
    RenderQuality quality = RenderQuality::High;
    QString scenePath = QStringLiteral("scene.png");
    QString previewPath = QStringLiteral("preview.png");
    bool showHelp = false;
};

struct ParsedRenderOptions {
    RenderOptions options;
    QString error; // one line naming the bad argument; empty when the arguments are good
};

// The arguments without the program name. Numbers are read in the C locale, whatever the user's locale.
ParsedRenderOptions ParseRenderOptions(const QStringList& arguments);

QString RenderUsage();
