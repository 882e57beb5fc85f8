#pragma once

#include "FractalParameters.h"
#include "RenderOptions.h"

#include <QIODevice>
#include <QImage>
#include <QLocale>
#include <QStringList>
#include <QTextStream>

struct RenderedPictures {
    QImage scene; // Picture1
    QImage preview; // Pic2
};

// The parameters as the window holds them after its load step, the quality box and one preset click (whose fields
// are written in the locale and read back) or typed values of c.
FractalParameters RenderParameters(const RenderOptions& options, const QLocale& locale = QLocale());

// Draws the preview and then the scene on fresh surfaces. It continues the process-wide random sequence, which a
// new process starts from the beginning, as the window does.
RenderedPictures RenderPictures(const FractalParameters& parameters);

// Writes both pictures or neither, each in the format of its options; a picture whose path is "-" goes to
// standardOutput. Returns one line naming the file's option on failure, empty on success.
QString WritePictures(const RenderedPictures& pictures, const RenderOptions& options, QIODevice& standardOutput);

// The whole program: returns the exit status. The help, the version and a picture for "-" go to out.
int RunIcebergRender(const QStringList& arguments, QIODevice& out, QTextStream& err);
