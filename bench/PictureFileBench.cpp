/*
 * Compares ways of writing one scene as PNG by time and by size. Each benchmark fetches its
 * picture from a shared cache before its timed loop, so drawing the scene never enters the
 * figures. The benchmarks are registered by code instead of macros, because one table of encoder
 * settings is crossed with the scales and thread counts.
 */
#include "engine/ColumnEngine.h"
#include "engine/TaskGroup.h"
#include "fractal/FractalParameters.h"
#include "fractal/IcebergScene.h"
#include "fractal/ParameterText.h"
#include "surface/BasePictures.h"
#include "files/PictureFile.h"
#include "files/PngEncoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <benchmark/benchmark.h>

#include <map>

// Writing the preset-1 scene as PNG at a scale, into memory: Qt's writer at its fastest level against this
// program's encoder with each filter, level and strategy, on one thread and on all. The counter "bytes" is the
// file's size.
namespace {
const QImage& scene(int scale)
{
    // Kept for the whole run, so each scale is drawn once, on first use. A std::map leaves its
    // elements in place when others are added, so references returned earlier stay valid.
    static std::map<int, QImage> scenes;
    QImage& picture = scenes[scale];
    if (picture.isNull()) {
        const ParameterPoint c = PresetAsShown(1, QLocale::c());
        UniformRandomSequence random;
        DrawingSurface surface = MakeSceneSurface(scale);
        DrawIcebergScene(surface, {c.Cx, c.Cy, HighQualityStep}, {random, scale});
        picture = surface.takePicture();
        picture.setText(QStringLiteral("Description"), QStringLiteral("iceberg:cx=-0.641;cy=0.347;quality=high"));
    }
    return picture;
}

void BM_QtPng(benchmark::State& state)
{
    const QImage& picture = scene(int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray encoded;
        QBuffer memory(&encoded);
        memory.open(QIODevice::WriteOnly);
        QImageWriter writer(&memory, "png");
        // PNG loses nothing at any quality; Qt uses the number to choose the compression level. 80
        // gives level 1, the one most of the variants below use.
        writer.setQuality(80);
        writer.write(picture);
        bytes = encoded.size();
    }
    state.counters["bytes"] = double(bytes);
}

void BM_Png(benchmark::State& state, PngSettings::Filter filter, int level, int strategy, qsizetype stripBytes)
{
    const QImage& picture = scene(int(state.range(0)));
    PngSettings settings;
    settings.filter = filter;
    settings.level = level;
    settings.strategy = strategy;
    // Reads a second argument, so this function must be registered through scales with threads set
    // to true.
    settings.threads = int(state.range(1));
    if (stripBytes > 0) {
        settings.stripBytes = stripBytes;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray encoded;
        QBuffer memory(&encoded);
        memory.open(QIODevice::WriteOnly);
        WritePng(memory, picture, settings);
        bytes = encoded.size();
    }
    state.counters["bytes"] = double(bytes);
}

// The program's own path, with its choices, to a file: what a frame or a poster pays.
void BM_SavePng(benchmark::State& state)
{
    const QImage& picture = scene(int(state.range(0)));
    const QString path = QStringLiteral("/tmp/iceberg-bench-%1.png").arg(state.range(0));
    for (auto _ : state) {
        SavePictureFile(path, picture, "png");
    }
    QFile::remove(path);
}

void scales(benchmark::internal::Benchmark* bench, bool threads)
{
    // With threads, each scale is paired with 1 and 0, giving {1, 1}, {1, 0}, {4, 1} and so on:
    // six runs. Without, there are three.
    for (const int scale : {1, 4, 16}) {
        if (!threads) {
            bench->Args({scale});
            continue;
        }
        for (const int count : {1, 0}) {
            bench->Args({scale, count});
        }
    }
    bench->ArgNames(threads ? std::vector<std::string>{"K", "threads"} : std::vector<std::string>{"K"});
    bench->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);
}

// Initialising this constant registers the benchmarks before main runs them; its value 0 means
// nothing. No scene is drawn at this point, which matters because main creates the QApplication
// later.
const int registered = [] {
    scales(benchmark::RegisterBenchmark("BM_QtPng", BM_QtPng), false);
    scales(benchmark::RegisterBenchmark("BM_SavePng", BM_SavePng), false);
    struct Variant {
        const char* name;
        PngSettings::Filter filter;
        int level;
        int strategy;
        qsizetype stripBytes = 0; // 0: the encoder's choice
    };
    // Names spell out filter, level, "rle" where strategy is 3, and strip size: 32 << 10 is 32768
    // bytes. The strip rows vary one setting of up_1_rle, so compare them with that row.
    const Variant variants[] = {
        {"BM_Png/sub_1", PngSettings::Filter::Sub, 1, 0},
        {"BM_Png/none_1", PngSettings::Filter::None, 1, 0},
        {"BM_Png/up_1", PngSettings::Filter::Up, 1, 0},
        {"BM_Png/sub_1_rle", PngSettings::Filter::Sub, 1, 3},
        {"BM_Png/up_1_rle", PngSettings::Filter::Up, 1, 3},
        {"BM_Png/sub_2", PngSettings::Filter::Sub, 2, 0},
        {"BM_Png/none_0", PngSettings::Filter::None, 0, 0},
        {"BM_Png/up_1_rle_strip32k", PngSettings::Filter::Up, 1, 3, 32 << 10},
        {"BM_Png/up_1_rle_strip64k", PngSettings::Filter::Up, 1, 3, 64 << 10},
        {"BM_Png/up_1_rle_strip128k", PngSettings::Filter::Up, 1, 3, 128 << 10},
        {"BM_Png/up_1_rle_strip256k", PngSettings::Filter::Up, 1, 3, 256 << 10},
        {"BM_Png/up_1_rle_strip512k", PngSettings::Filter::Up, 1, 3, 512 << 10},
        {"BM_Png/up_1_rle_strip2m", PngSettings::Filter::Up, 1, 3, 2 << 20},
    };
    for (const Variant& v : variants) {
        // The settings are copied into the registered benchmark, so the local table may go when
        // the lambda returns.
        scales(benchmark::RegisterBenchmark(v.name, BM_Png, v.filter, v.level, v.strategy, v.stripBytes), true);
    }
    return 0;
}();
}
