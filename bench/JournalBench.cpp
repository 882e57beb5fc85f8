#include "journal/Journal.h"
#include "window/journal/JournalDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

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

// A full journal from its opening to its end: the check of the whole file, on the journal's thread, which the end
// waits for; the window's start does not.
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

// "Diario" opened over a journal of many favourites (the scenes past the newest kept stay only as favourites),
// each with a small thumbnail as a plain scene gives: the time until its first rows are shown, and the peak of
// the process's memory by then. The peak is the whole process's: run one size at a time
// (--benchmark_filter=BM_JournalDiaryOpen/20000/).
void BM_JournalDiaryOpen(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    {
        JournalStore store;
        store.open(path);
    }
    {
        QImage plain(Journal::ThumbnailWidth, 111, QImage::Format_RGB32);
        plain.fill(qRgb(10, 20, 60));
        QByteArray thumbnail;
        QBuffer buffer(&thumbnail);
        buffer.open(QIODevice::WriteOnly);
        plain.save(&buffer, "PNG");
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        database.setDatabaseName(path);
        database.open();
        QSqlQuery query(database);
        query.exec(QStringLiteral("BEGIN"));
        query.prepare(QStringLiteral("INSERT INTO scenes (recipe, drawn_at, thumbnail, favourite) VALUES (?, ?, ?, 1)"));
        for (int number = 0; number < state.range(0); ++number) {
            query.addBindValue(Recipe);
            query.addBindValue(qlonglong(number) * 1000);
            query.addBindValue(thumbnail);
            query.exec();
        }
        query.exec(QStringLiteral("COMMIT"));
        query.finish();
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    Journal journal(path);
    journal.waitForRecords();
    for (auto _ : state) {
        JournalDialog diary(journal, nullptr);
        diary.reload();
        diary.show();
        QApplication::processEvents();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_RSS_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_JournalDiaryOpen)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}
