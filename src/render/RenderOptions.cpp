/*
 * Turns the command line of iceberg-render into the options of a still, or into one line naming
 * the first thing wrong with it, and supplies the help and version texts. RenderOptionsOf does the
 * work in stages that share one result and returns at the first refusal. The order of the stages
 * carries meaning: a recipe fills the options first so that the options beside it overwrite its
 * values, scale and variations are settled before the picture sizes are worked out from them, and
 * file names are compared with each other last, when all of them are known. Options read before a
 * refusal stay filled in, so a caller has to look at the error before using them.
 */
#include "render/RenderOptions.h"

#include "fractal/ParameterText.h"
#include "render/ArgumentText.h"
#include "render/BatchFile.h"
#include "render/RenderCommandLine.h"
#include "fractal/VariationGrid.h"
#include "recipe/PictureRecipe.h"
#include "surface/BasePictures.h"
#include "files/PictureFile.h"
#include "files/ReplacingFile.h"
#include "ProgramInfo.h"
#include "program/WholeNumber.h"

#include <QCoreApplication>

#include <cerrno>
#include <string_view>

namespace {
const QString ProgramName = QStringLiteral("iceberg-render");

// Standard output gets PNG; a file, the format of its suffix.
std::optional<QByteArray> formatFor(const QString& path)
{
    // The name "-" has no suffix to choose a format by, so it needs its own case.
    if (path == StandardOutputName) {
        return QByteArray("png");
    }
    // Empty for a suffix without a picture format, which RenderOptionsOf turns into a refusal
    // listing the known ones.
    return PictureFormatFor(path);
}
}

// The command line is a temporary that lives until RenderOptionsOf has returned; the result holds
// its own strings and nothing that points into the line.
ParsedRenderOptions ParseRenderOptions(const QStringList& arguments)
{
    return RenderOptionsOf(RenderCommandLine(arguments));
}

ParsedRenderOptions RenderOptionsOf(const RenderCommandLine& line)
{
    ParsedRenderOptions parsed;
    RenderOptions& options = parsed.options;
    // Stores the message and returns a copy of the whole result, so that each refusal below is a
    // single return statement.
    const auto fail = [&parsed](const QString& error) {
        parsed.error = error;
        return parsed;
    };
    // Has to stand before the check for mistakes, or a bad argument beside --help would hide the
    // help. The remaining options keep their defaults, since nothing else of the line is read.
    if (line.asksForHelp() || line.asksForVersion()) {
        options.showHelp = line.asksForHelp();
        options.showVersion = line.asksForVersion();
        return parsed;
    }
    // Settles the form of the line: missing values, unknown or repeated options, options of a
    // journey. The code below can therefore take the one value of each option and judge just its
    // content.
    if (const QString mistake = line.mistake(OptionUse::Still); !mistake.isEmpty()) {
        return fail(mistake);
    }

    // Each line of a batch is a whole recipe: nothing beside it but the folder it goes to.
    if (line.given("batch")) {
        // The names are tried in the order of this list, not of the line: --scale=2 --preset=1
        // --batch=FILE is refused for --preset. An option of a still that is added later belongs
        // in this list, or it would be accepted beside --batch without a word.
        for (const char* name :
             {"preset", "cx", "cy", "quality", "scale", "sequence", "scene", "preview", "from", "variations", "radius"}) {
            if (line.given(name)) {
                return fail(QCoreApplication::translate("iceberg-render", "%1 cannot be combined with --batch")
                                .arg(OptionName(name)));
            }
        }
        // Only the presence is tested here; an empty folder name is refused further down, by the
        // check that --variations shares.
        if (!line.given("scene-dir")) {
            return fail(QCoreApplication::translate("iceberg-render", "--batch needs --scene-dir"));
        }
        if (line.value("batch").isEmpty()) {
            return fail(QCoreApplication::translate("iceberg-render", "%1: empty file name").arg(OptionName("batch")));
        }
        // The whole file is read while the arguments are checked, so a problem in it ends the run
        // as a bad argument before anything is drawn. The scenes are kept in the options.
        const BatchReading reading = ReadBatchFile(line.value("batch"));
        if (!reading.problem.isEmpty()) {
            return fail(QStringLiteral("--batch %1: %2").arg(QuotedArgument(line.value("batch")), reading.problem));
        }
        options.batchPath = line.value("batch");
        // A batch does not return here. With the other options ruled out, the blocks below are
        // passed over until --scene-dir is stored.
        options.batch = reading.scenes;
    }

    // What the recipe says comes first, so that every option given beside it wins.
    if (line.given("from")) {
        const PictureRecipe read = ReadRecipeFromTextOrFile(line.value("from"));
        // Without a recipe, a problem text says what went wrong in reading; an empty one means
        // that no parameter text was found.
        if (!read.recipe) {
            // EISDIR is the system's error for reading a folder as a file; it gets a message of
            // its own that says what --from expects.
            if (read.failure.cause == FileFailure::Cause::System && read.failure.systemError == EISDIR) {
                return fail(QCoreApplication::translate("iceberg-render",
                                                        "--from %1: a folder, not a picture or a parameter text")
                                .arg(QuotedArgument(line.value("from"))));
            }
            return fail(read.problem.isEmpty()
                            ? QCoreApplication::translate("iceberg-render", "--from %1: no parameter text in it")
                                  .arg(QuotedArgument(line.value("from")))
                            : QStringLiteral("--from %1: %2").arg(QuotedArgument(line.value("from")), read.problem));
        }
        // Setting typedC makes the recipe's c win over the default preset. A recipe without a
        // sequence gives 0, the same as the option's default.
        options.typedC = ParameterPoint{read.recipe->Cx, read.recipe->Cy};
        options.quality = read.recipe->Quality;
        options.scale = read.recipe->Scale;
        options.sequence = read.recipe->Sequence.value_or(0);
    }
    if (line.given("preset")) {
        // A preset is ignored while typedC is set, so the c that --from stored has to go for
        // --preset to win. The recipe's quality, scale and sequence stay.
        options.typedC.reset();
        // Counted from 1, as on the buttons. The bound comes from Presets, but the message below
        // spells out 5 and has to be changed along with the table.
        const std::optional<std::uint64_t> preset = ReadWholeNumber(line.value("preset"), 1, Presets.size());
        if (!preset) {
            return fail(QCoreApplication::translate("iceberg-render", "--preset %1: not a preset from 1 to 5")
                            .arg(QuotedArgument(line.value("preset"))));
        }
        options.preset = int(*preset);
    }
    // Held apart from the options for now, because whether one of them may stand alone depends on
    // --from, and that is decided after all values have been read.
    std::optional<double> cx;
    std::optional<double> cy;
    // One loop reads both parts under the same rules. The name is compared as a string_view, by
    // its characters; comparing the bare pointers would not be reliable.
    for (const char* name : {"cx", "cy"}) {
        if (line.given(name)) {
            const std::optional<double> real = ReadRealArgument(line.value(name));
            if (!real) {
                return fail(QCoreApplication::translate("iceberg-render", "%1 %2: not a finite number")
                                .arg(OptionName(name), QuotedArgument(line.value(name))));
            }
            (name == std::string_view("cx") ? cx : cy) = real;
        }
    }
    // Written to only when the option is given and good, so the recipe's quality, or else the
    // default, survives when it is not; the scale below works the same way.
    if (const QString refused = ReadQualityOption(line, options.quality); !refused.isEmpty()) {
        return fail(refused);
    }
    if (const QString refused = ReadScaleOption(line, options.scale); !refused.isEmpty()) {
        return fail(refused);
    }
    if (line.given("sequence")) {
        // The refusal is built from the same two bounds as the reading; change them together.
        const std::optional<std::uint64_t> sequence = ReadWholeNumber(line.value("sequence"), 0, NoHighestBound);
        if (!sequence) {
            return fail(
                WholeNumberArgumentRefusal(QStringLiteral("--sequence"), line.value("sequence"), 0, NoHighestBound));
        }
        options.sequence = *sequence;
    }
    if (line.given("variations")) {
        // The count includes c itself, so 1 is the least. 0 is refused because options.variations
        // uses it to mean that no variations were asked for.
        const std::optional<std::uint64_t> count = ReadWholeNumber(line.value("variations"), 1, MaxVariations);
        if (!count) {
            return fail(WholeNumberArgumentRefusal(QStringLiteral("--variations"), line.value("variations"), 1,
                                                   MaxVariations));
        }
        options.variations = int(*count);
    }
    if (line.given("radius")) {
        const std::optional<double> radius = ReadRealArgument(line.value("radius"));
        // Written as a negated comparison, which refuses zero and negative numbers and would
        // refuse NaN as well.
        if (!radius || !(*radius > 0.0)) {
            return fail(QCoreApplication::translate("iceberg-render", "--radius %1: not a positive number")
                            .arg(QuotedArgument(line.value("radius"))));
        }
        options.radius = *radius;
    }
    // Asks whether --radius was given rather than what it holds, since options.radius has a
    // default of 0.01 even when nobody typed one. A radius that is itself bad has been refused
    // above.
    if (line.given("radius") && options.variations == 0) {
        return fail(QCoreApplication::translate("iceberg-render", "%1 goes with --variations").arg(OptionName("radius")));
    }
    // Comes after both --batch and --variations have been read, as either of them gives the folder
    // a use.
    if (line.given("scene-dir") && options.variations == 0 && options.batch.empty()) {
        return fail(QCoreApplication::translate("iceberg-render", "--scene-dir goes with --variations or --batch"));
    }
    if (options.variations > 0 && line.given("preview")) {
        return fail(QCoreApplication::translate("iceberg-render", "--variations cannot be combined with --preview"));
    }
    if (line.given("scene-dir")) {
        if (line.value("scene-dir").isEmpty()) {
            return fail(QCoreApplication::translate("iceberg-render", "%1: empty file name").arg(OptionName("scene-dir")));
        }
        options.sceneDir = line.value("scene-dir");
    }
    // path and format are references into options, so the loop below fills the result directly.
    struct Output {
        const char* name;
        QString& path;
        QByteArray& format;
        QSize size;
    };
    // Can be built only now that scale and variations are final. At scale 2 the scene is 1226 x
    // 890 and the preview 298 x 298; with variations, the scene's file holds the contact sheet and
    // is measured as such.
    const Output outputs[] = {
        {"scene", options.scenePath, options.sceneFormat,
         options.variations > 0 ? VariationSheetSize(options.variations, options.scale)
                                : QSize(SceneWidth, SceneHeight) * options.scale},
        {"preview", options.previewPath, options.previewFormat, QSize(PreviewSize, PreviewSize) * options.scale},
    };
    for (const Output& output : outputs) {
        if (!line.given(output.name)) {
            continue;
        }
        if (line.value(output.name).isEmpty()) {
            return fail(
                QCoreApplication::translate("iceberg-render", "%1: empty file name").arg(OptionName(output.name)));
        }
        output.path = line.value(output.name);
        // An unknown suffix is refused now, not after the drawing has been done.
        const std::optional<QByteArray> format = formatFor(output.path);
        if (!format) {
            return fail(
                QCoreApplication::translate("iceberg-render", "%1 %2: no picture format for this suffix (known: %3)")
                    .arg(OptionName(output.name), QuotedArgument(output.path), WritablePictureFormats()));
        }
        output.format = *format;
        // A format may be unable to hold a large picture, so the final size is tested before
        // drawing: at scale 16 a single scene is 9808 x 7120.
        if (const FileFailure failure = FormatHolds(output.format, output.size); failure.failed()) {
            return fail(QCoreApplication::translate("iceberg-render", "%1 %2: a %3 x %4 picture does not fit: %5")
                            .arg(OptionName(output.name), QuotedArgument(output.path))
                            .arg(output.size.width())
                            .arg(output.size.height())
                            .arg(FailureText(failure)));
        }
    }

    // Beside --from, one of the two replaces its part of the recipe's c.
    if (cx.has_value() != cy.has_value() && !line.given("from")) {
        // Exactly one of the two is set here, so the one present tells which one is missing.
        return fail(cx ? QCoreApplication::translate("iceberg-render", "--cx needs --cy")
                       : QCoreApplication::translate("iceberg-render", "--cy needs --cx"));
    }
    // Holds beside --from too: a preset and a typed part of c would both claim to replace the
    // recipe's c.
    if ((cx || cy) && line.given("preset")) {
        return fail(QCoreApplication::translate("iceberg-render", "--preset cannot be combined with --cx and --cy"));
    }
    if (cx || cy) {
        // A part not given comes from the recipe: with c = -0.641 + 0.347i from --from, --cy=0.35
        // alone gives -0.641 + 0.35i. The 0.0 is never reached, because a lone part without --from
        // and any part beside --preset have been refused above.
        options.typedC = ParameterPoint{cx.value_or(options.typedC ? options.typedC->Cx : 0.0),
                                        cy.value_or(options.typedC ? options.typedC->Cy : 0.0)};
    }
    if (options.scenePath == StandardOutputName && options.previewPath == StandardOutputName) {
        return fail(QCoreApplication::translate(
            "iceberg-render",
            "--scene and --preview cannot both be '-': one picture at most goes to standard "
            "output"));
    }
    // Links followed: an alias of the scene's file is the scene's file.
    if (!options.scenePath.isEmpty() && !options.previewPath.isEmpty() && options.scenePath != StandardOutputName
        && options.previewPath != StandardOutputName
        && ReplacingFile::resolvedPath(options.scenePath) == ReplacingFile::resolvedPath(options.previewPath)) {
        return fail(QCoreApplication::translate("iceberg-render", "--scene and --preview name the same file %1")
                        .arg(QuotedArgument(options.scenePath)));
    }
    // The picture a recipe was read from is an input: drawn over, it would be lost if the drawing differed.
    if (line.given("from")) {
        // The value may be a parameter text instead of a file name; it is resolved as a path all
        // the same and merely compared.
        const QByteArray from = ReplacingFile::resolvedPath(line.value("from"));
        // Outputs that were not asked for have an empty path and are passed over, as is standard
        // output, which overwrites no file.
        for (const auto& [name, path] : {std::pair{"--scene", &options.scenePath}, {"--preview", &options.previewPath}}) {
            if (!path->isEmpty() && *path != StandardOutputName && ReplacingFile::resolvedPath(*path) == from) {
                return fail(QCoreApplication::translate("iceberg-render", "--from and %1 name the same file %2")
                                .arg(QLatin1String(name), QuotedArgument(*path)));
            }
        }
        // Without a folder the loop does not run. With --from=out/variation-3.png --variations=9
        // --scene-dir=out it stops at number 3. It has to build the names through
        // VariationFilePath, so that the check covers the files meant for the variations.
        for (int number = 1; !options.sceneDir.isEmpty() && number <= options.variations; ++number) {
            if (ReplacingFile::resolvedPath(VariationFilePath(options.sceneDir, number)) == from) {
                return fail(
                    QCoreApplication::translate("iceberg-render", "--from %1 is one of the variations of --scene-dir %2")
                        .arg(QuotedArgument(line.value("from")), QuotedArgument(options.sceneDir)));
            }
        }
    }
    return parsed;
}

// "out" and "out/" give the same path. sceneDir must not be empty, for the result would then be
// "/variation-1.png", in the root folder; RenderOptionsOf refuses an empty --scene-dir and calls
// this only with a folder set.
QString VariationFilePath(const QString& sceneDir, int number)
{
    return (sceneDir.endsWith(QLatin1Char('/')) ? sceneDir : sceneDir + QLatin1Char('/'))
        + QStringLiteral("variation-%1.png").arg(number);
}

// The whole text is one translation entry, looked up by its English wording: after any edit here
// the old translation no longer matches, and the text appears in English until the translation is
// updated. Sizes, ranges and defaults are typed out and do not follow the constants in the code.
QString RenderUsage()
{
    return QCoreApplication::translate(
        "iceberg-render",
        "Usage: iceberg-render [OPTION]...\n"
        "Draws the scene and the Julia preview of Iceberg as the window shows them after start and one preset\n"
        "click (or after typing c and pressing Julia, then Iceberg), and writes the pictures named, at least one.\n"
        "\n"
        "Options take their value as the next argument or after '=' (--cx=-0.75).\n"
        "  --preset=N          preset button 1 to 5 (default 1); c is read back from its five-decimal form\n"
        "  --cx=X --cy=Y       c = X + iY, used as given; decimal point, not comma, whatever the locale\n"
        "  --quality=high|low  grid step of the iceberg, 0.3 or 0.6 (default high)\n"
        "  --scale=K           draws both pictures K times larger and denser, K from 1 to 16 (default 1)\n"
        "  --sequence=N        the scene's random values follow the first N of the program's sequence, as after\n"
        "                      the window's earlier scenes; the window's poster names give N (default 0)\n"
        "  --scene=FILE        writes the scene, 613 x 445 at scale 1\n"
        "  --preview=FILE      writes the preview, 149 x 149 at scale 1\n"
        "  --from=FILE-OR-TEXT c, quality, scale and sequence from a parameter text or from the picture file that\n"
        "                      carries one; the options given beside it win\n"
        "  --variations=N      the scenes of c and of N - 1 c around it (1 to 100), all at once, as a contact sheet\n"
        "                      in the scene's FILE; 9 gives the window's gallery, the eight directions\n"
        "  --radius=R          how far the variations lie from c (default 0.01)\n"
        "  --scene-dir=DIR     writes each variation too, as DIR/variation-N.png with its parameter text\n"
        "  --batch=FILE        with --scene-dir and no other option: the scene of each parameter text line of\n"
        "                      FILE (blank lines and lines beginning with '#' skipped), all at once, each as\n"
        "                      DIR/cx=X_cy=Y_quality=Q_scale=K[_sequence=N].png with its parameter text; a scene\n"
        "                      whose file is there, reading back whole with that text, is kept and not drawn\n"
        "                      again, so that a batch stopped or failed goes on where it ended\n"
        "  -h, --help          show this text and exit\n"
        "  --version           show the version and exit\n"
        "\n"
        "The suffix of FILE chooses the format: .png, .jpg, .bmp, .tif, .webp and the others that Qt's image\n"
        "plugins write, where the format holds the picture's size. FILE '-' writes PNG to standard output, for\n"
        "one of the two pictures at most, and not to a terminal. A FILE that is a link is followed and the link\n"
        "kept; one that leads to anything but a regular file is refused.\n"
        "\n"
        "Every PNG, JPEG, WebP and TIFF picture written carries its parameter text, such as\n"
        "iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0, in a PNG text chunk, a JPEG comment or\n"
        "the XMP of WebP and TIFF.\n"
        "\n"
        "On a terminal, a bar on standard error shows the progress and the time left.\n"
        "\n"
        "Exit status: 0 when every picture named was written; 2 on a bad argument, a file that cannot be\n"
        "written or too little memory, and then no file is written or changed; 129, 130, 141 or 143 when\n"
        "SIGHUP, SIGINT, SIGPIPE or SIGTERM stopped it, and then no file, finished or partial, is left behind.\n"
        "A batch keeps the scenes it wrote, each whole, whatever ends it.\n");
}

// The name and the version on the first line, the licence notice from the next line on. No newline
// is added after the notice.
QString RenderVersion()
{
    return ProgramName + QLatin1Char(' ') + QLatin1String(ProgramVersion) + QLatin1Char('\n')
        + QLatin1String(LicenceNotice);
}
