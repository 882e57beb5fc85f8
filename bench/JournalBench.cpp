#include "window/journal/Journal.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// What recording a scene costs the window's event thread (the hand-over to the journal's thread), and what the
// journal's thread then spends on it (thumbnail, PNG, one transaction), on a journal in a temporary folder.
namespace {
QImage sceneLike()
{
    QImage scene(613, 445, QImage::Format_RGB32);
    for (int y = 0; y < scene.height(); ++y) {
        for (int x = 0; x < scene.width(); ++x) {
            scene.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        }
    }
    return scene;
}

const QString Recipe = QStringLiteral("iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0");

void BM_JournalRecordOnEventThread(benchmark::State& state)
{
    QTemporaryDir folder;
    Journal journal(folder.filePath(QStringLiteral("journal.sqlite")));
    const QImage scene = sceneLike();
    for (auto _ : state) {
        // The window hands over a snapshot of the scene surface, a copy of its own.
        journal.record(Recipe, scene.copy());
        state.PauseTiming();
        journal.waitForRecords();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_JournalRecordOnEventThread)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_JournalWriteOnItsThread(benchmark::State& state)
{
    QTemporaryDir folder;
    Journal journal(folder.filePath(QStringLiteral("journal.sqlite")));
    const QImage scene = sceneLike();
    for (auto _ : state) {
        journal.record(Recipe, scene);
        journal.waitForRecords();
    }
}
BENCHMARK(BM_JournalWriteOnItsThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The start of a window with a full journal: the opening checks the whole file on the event thread.
void BM_JournalOpenFull(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    {
        JournalStore store;
        store.open(path);
        QByteArray thumbnail;
        QBuffer buffer(&thumbnail);
        buffer.open(QIODevice::WriteOnly);
        sceneLike().scaledToWidth(Journal::ThumbnailWidth, Qt::SmoothTransformation).save(&buffer, "PNG");
        QString problem;
        for (int number = 0; number < JournalStore::KeptScenes; ++number) {
            store.record(Recipe, number, thumbnail, problem);
        }
    }
    for (auto _ : state) {
        const Journal journal(path);
        benchmark::DoNotOptimize(journal.available());
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_JournalOpenFull)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
}
