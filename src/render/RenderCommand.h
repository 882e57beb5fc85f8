#pragma once

#include "fractal/FractalParameters.h"
#include "render/RenderOptions.h"

#include <QIODevice>
#include <QImage>
#include <QLocale>
#include <QStringList>
#include <QTextStream>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

struct RenderedPictures {
    QImage scene; // Picture1
    QImage preview; // Pic2
};

// The parameters as the window holds them after its load step, the quality box and one preset click (whose fields
// are written in the locale and read back) or typed values of c.
FractalParameters RenderParameters(const RenderOptions& options, const QLocale& locale = QLocale());

// Which of the two pictures are drawn; the other stays a null image.
enum class PicturesWanted { Both, Scene, Preview };

// The pictures that the options name.
PicturesWanted PicturesWantedBy(const RenderOptions& options);

// Draws the scene on a fresh surface at the scale, with the random sequence after sequence values, as the window does
// after start (0) or after that many values, and the preview beside it; each labelled with its recipe. Nothing when
// stop ends the scene early; progress, 0 to 1, comes from the calling thread. std::bad_alloc when the memory for
// either is not there.
std::optional<RenderedPictures> RenderPictures(const FractalParameters& parameters, int scale = 1,
                                               std::uint64_t sequence = 0, const std::atomic<bool>* stop = nullptr,
                                               const std::function<void(double)>& progress = {},
                                               PicturesWanted wanted = PicturesWanted::Both);

// Writes every picture named in the options or none, each in the format of its options; a picture whose path is
// "-" goes to standardOutput. Nothing is committed before every picture, standard output's included, is
// written, and a failed commit takes back those before it: a failure changes no file. Returns one line naming
// the file's option on failure, empty on success. Once stop is set, nothing more is written and nothing is kept;
// a stop that comes during the commits waits for their end.
QString WritePictures(const RenderedPictures& pictures, const RenderOptions& options, QIODevice& standardOutput,
                      const std::atomic<bool>* stop = nullptr);

// The whole program: returns the exit status. The help, the version and a picture for "-" go to out. Once
// CatchStopSignals() is called, SIGINT, SIGTERM, SIGHUP and SIGPIPE stop it, leaving no file, with 128 + the
// signal's number. Only a usage error is followed by the advice to read the help.
int RunIcebergRender(const QStringList& arguments, QIODevice& out, QTextStream& err);
