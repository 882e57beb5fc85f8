#include "fractal/ColumnEngine.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace {
// Without yields, the calling thread looks in this often, to report progress and to see a stop.
constexpr std::chrono::milliseconds LookInterval{100};

// The workers write the pixels themselves only on a surface this large (a poster from scale 6 on): on a smaller
// one, sorting the pixels by band costs more than the calling thread takes to write them alone (measured at
// scale 4: 20 % slower; at 8: twice as fast; at 16: three times).
constexpr long long BandWritesFrom = 8'000'000;
constexpr int MaxBands = 64;

// How far the workers may run ahead of the column being drawn: in columns, and in placed pixels (8 bytes each),
// so that memory stays bounded when columns are large. The column being drawn is always placed.
constexpr int ColumnsAheadPerWorker = 2;
constexpr int MinColumnsAhead = 4;
constexpr std::size_t PixelsAhead = std::size_t(8) << 20;

std::atomic<int>& workerCount()
{
    static std::atomic<int> count{DefaultRenderWorkerCount()};
    return count;
}

QThreadPool& workerPool()
{
    static QThreadPool pool;
    return pool;
}

constexpr int BackgroundPriority = -1000;

// Drawings alive on the calling threads. One started inside a yield of another is the one the user waits for, so
// its work goes first; a drawing away from the application's main thread (a poster) comes after every drawing the
// window shows.
std::atomic<int>& drawingDepth()
{
    static std::atomic<int> depth{0};
    return depth;
}

int priorityOfNewDrawing()
{
    const int depth = drawingDepth().fetch_add(1);
    const QCoreApplication* application = QCoreApplication::instance();
    const bool background = application != nullptr && QThread::currentThread() != application->thread();
    return background ? BackgroundPriority : 2 * depth;
}

// The single-core path: every column scanned, placed and drawn in turn by the calling thread.
bool drawColumnsInTurn(const ColumnJob& job, DrawingSurface& surface, UniformRandomSequence& random,
                       const std::function<bool(long)>& afterColumn)
{
    PlacedPixels placed;
    for (long index = 0; index < job.columnCount(); ++index) {
        const std::unique_ptr<ColumnJob::Column> column = job.column(index);
        column->random = random;
        job.scan(*column);
        for (int piece = 0; piece < column->pieces; ++piece) {
            placed.pixels.clear();
            placed.bounds = PixelBounds();
            job.place(*column, piece, placed);
            surface.setPlacedPixels(placed);
        }
        random.skip(column->randomValues);
        if (!afterColumn(index)) {
            return false;
        }
    }
    return true;
}

// The columns of one drawing, scanned and placed ahead by the workers, drawn in order by the calling thread.
// Everything shared with the workers is guarded by mutex_; a worker touches only the output it computes until it
// reports. afterColumn may change what the next columns read, so each is checked against its actual input first.
class ColumnsAhead {
public:
    // With bands, the workers write the pixels, each band of rows by one worker at a time.
    ColumnsAhead(const ColumnJob& job, DrawingSurface& surface, int workers, int bands)
        : job_(job)
        , surface_(surface)
        , columnsAhead_(std::max(MinColumnsAhead, ColumnsAheadPerWorker * workers))
        , priority_(priorityOfNewDrawing())
        , workers_(workers)
        , bands_(std::size_t(bands))
        , bandReciprocal_(
              bands == 0 ? 0
                         : UINT64_MAX
                          / (std::uint64_t((surface.height() + bands - 1) / bands) * std::uint64_t(surface.width()))
                      + 1)
    {
        workerPool().setMaxThreadCount(workers);
    }

    ~ColumnsAhead()
    {
        std::unique_lock lock(mutex_);
        dropAll();
        waitFor(lock, [this] { return runners_ == 0; });
        drawingDepth().fetch_sub(1);
    }

    ColumnsAhead(const ColumnsAhead&) = delete;
    ColumnsAhead& operator=(const ColumnsAhead&) = delete;

    bool draw(UniformRandomSequence& random, const std::function<bool(long)>& afterColumn)
    {
        std::unique_lock lock(mutex_);
        for (long index = 0; index < job_.columnCount(); ++index) {
            std::unique_ptr<ColumnJob::Column> actual = job_.column(index);
            actual->random = random;
            if (ahead_.empty() || !ahead_.front()->randomKnown || !(ahead_.front()->column->random == random)
                || !job_.sameInput(*ahead_.front()->column, *actual)) {
                // Computed from an input that the last yield changed, or not computed at all.
                dropAll();
                nextIndex_ = index;
                append(std::move(actual), true);
            }
            extend();
            const std::shared_ptr<Record> record = ahead_.front();
            waitFor(lock, [&] { return record->scanned; });
            if (!record->placing) {
                startPlacing(record);
            }
            // Draws each run of placed pieces at once, with the lock released.
            for (int drawn = 0; drawn < record->column->pieces;) {
                waitFor(lock, [&] { return record->done[std::size_t(drawn)] != 0; });
                int ready = drawn;
                while (ready < record->column->pieces && record->done[std::size_t(ready)] != 0) {
                    ++ready;
                }
                lock.unlock();
                for (; drawn < ready; ++drawn) {
                    PlacedPixels& placed = record->outputs[std::size_t(drawn)];
                    surface_.setPlacedPixels(placed);
                    placed = PlacedPixels();
                }
                lock.lock();
            }
            random = record->randomAfter();
            pixelsPlacing_ -= record->column->pixels;
            ahead_.pop_front();
            extend();
            startRunners(lock);
            lock.unlock();
            const bool goOn = afterColumn(index);
            lock.lock();
            if (!goOn) {
                return false;
            }
        }
        return true;
    }

    // The workers place and write; the calling thread only looks in now and then, for afterColumn.
    bool drawByBands(UniformRandomSequence& random, const std::function<bool(long)>& afterColumn)
    {
        std::unique_lock lock(mutex_);
        append(job_.column(0), true);
        ahead_.front()->column->random = random;
        randomAfter_ = random;
        extend();
        long reported = -1;
        for (;;) {
            startRunners(lock);
            const bool finished = handedOver_ == job_.columnCount() && bandsWriting_ == 0;
            if (!finished) {
                drawingWaits_ = true;
                finished_.wait_for(lock, LookInterval);
                drawingWaits_ = false;
            }
            if (handedOver_ - 1 > reported) {
                reported = handedOver_ - 1;
                lock.unlock();
                const bool goOn = afterColumn(reported);
                lock.lock();
                if (!goOn) {
                    return false;
                }
            }
            if (finished) {
                break;
            }
        }
        surface_.markChanged(written_);
        random = randomAfter_;
        return true;
    }

private:
    struct Record {
        std::unique_ptr<ColumnJob::Column> column;
        bool scanned = false;
        bool randomKnown = false;
        bool placing = false;
        std::vector<PlacedPixels> outputs; // one per piece, sorted by band where the workers write
        std::vector<std::vector<std::uint32_t>> bandStarts; // of each piece's bands in its output, and its end
        std::vector<char> done;
        int piecesDone = 0;
        std::size_t bandsLeft = 0; // to be written
        std::atomic<bool> dropped{false};

        UniformRandomSequence randomAfter() const
        {
            UniformRandomSequence after = column->random;
            after.skip(column->randomValues);
            return after;
        }
    };

    // A scan (piece < 0) or one piece of a column, or the writing of a band (no record).
    struct Work {
        std::shared_ptr<Record> record;
        int piece;
        std::size_t band = 0;
    };

    struct Band {
        std::deque<std::shared_ptr<Record>> columns; // handed over and not yet written, in drawing order
        bool writing = false;
    };

    // All of these hold the lock.
    void append(std::unique_ptr<ColumnJob::Column> column, bool randomKnown)
    {
        auto record = std::make_shared<Record>();
        record->column = std::move(column);
        record->randomKnown = randomKnown;
        ahead_.push_back(record);
        ++nextIndex_;
        offer(scans_, {record, -1});
    }

    // The layer's state between columns is the best guess of what the next columns will read.
    void extend()
    {
        while (int(ahead_.size()) < columnsAhead_ && nextIndex_ < job_.columnCount()) {
            append(job_.column(nextIndex_), false);
        }
        schedule();
    }

    // Passes each known random start on to the next scanned column, and places columns in order while the memory
    // ahead allows.
    void schedule()
    {
        for (std::size_t n = 0; n < ahead_.size(); ++n) {
            const std::shared_ptr<Record>& record = ahead_[n];
            if (!record->scanned || !record->randomKnown) {
                return;
            }
            if (n + 1 < ahead_.size() && !ahead_[n + 1]->randomKnown) {
                ahead_[n + 1]->column->random = record->randomAfter();
                ahead_[n + 1]->randomKnown = true;
            }
            if (!record->placing) {
                if (n > 0 && pixelsPlacing_ + record->column->pixels > PixelsAhead) {
                    return;
                }
                startPlacing(record);
            }
        }
    }

    void startPlacing(const std::shared_ptr<Record>& record)
    {
        record->placing = true;
        pixelsPlacing_ += record->column->pixels;
        for (int piece = 0; piece < record->column->pieces; ++piece) {
            offer(pieces_, {record, piece});
        }
    }

    // Queues work, and asks the pool for one more runner while there are fewer than workers: a runner at work
    // takes the next piece of work itself, so that a thread is woken only where one is idle.
    void offer(std::deque<Work>& queue, Work work)
    {
        queue.push_back(std::move(work));
        if (runners_ + runnersToStart_ < workers_) {
            ++runnersToStart_;
        }
    }

    // The band of a pixel: its index divided by the pixels of a band, by a multiplication that is exact for every
    // 32-bit index (Lemire, Kaser and Kurz, "Faster remainder by direct computation"): a division per pixel would
    // cost as much as writing it.
    std::size_t bandOf(std::uint32_t index) const
    {
        return std::size_t((static_cast<unsigned __int128>(bandReciprocal_) * index) >> 64);
    }

    // A stable counting sort of a piece's pixels by band: each band's pixels stay in drawing order.
    void sortIntoBands(PlacedPixels& placed, std::vector<std::uint32_t>& starts) const
    {
        starts.assign(bands_.size() + 1, 0);
        for (const PlacedPixel& pixel : placed.pixels) {
            ++starts[bandOf(pixel.index) + 1];
        }
        for (std::size_t band = 1; band < starts.size(); ++band) {
            starts[band] += starts[band - 1];
        }
        thread_local std::vector<PlacedPixel> sorted;
        sorted.resize(placed.pixels.size());
        std::uint32_t next[MaxBands];
        std::copy(starts.begin(), starts.end() - 1, next);
        for (const PlacedPixel& pixel : placed.pixels) {
            sorted[next[bandOf(pixel.index)]++] = pixel;
        }
        std::copy(sorted.begin(), sorted.end(), placed.pixels.begin());
    }

    // Hands every column at the front whose pieces are all placed, in order, to the writers of every band.
    void handOver()
    {
        while (!ahead_.empty() && ahead_.front()->scanned && ahead_.front()->placing
               && ahead_.front()->piecesDone == ahead_.front()->column->pieces) {
            const std::shared_ptr<Record> record = ahead_.front();
            ahead_.pop_front();
            randomAfter_ = record->randomAfter();
            ++handedOver_;
            record->bandsLeft = bands_.size();
            for (std::size_t band = 0; band < bands_.size(); ++band) {
                bands_[band].columns.push_back(record);
                if (!bands_[band].writing) {
                    bands_[band].writing = true;
                    ++bandsWriting_;
                    offer(writes_, {nullptr, 0, band});
                }
            }
            extend();
        }
    }

    // Writes the band's columns in drawing order while there are any: the band's only writer meanwhile, and no
    // two bands share a pixel. Called and left with the lock held.
    void writeBand(std::size_t band, std::unique_lock<std::mutex>& lock)
    {
        while (!bands_[band].columns.empty()) {
            const std::shared_ptr<Record> record = bands_[band].columns.front();
            bands_[band].columns.pop_front();
            lock.unlock();
            for (int piece = 0; piece < record->column->pieces; ++piece) {
                const std::vector<PlacedPixel>& pixels = record->outputs[std::size_t(piece)].pixels;
                const std::vector<std::uint32_t>& starts = record->bandStarts[std::size_t(piece)];
                surface_.writePlacedPixels(pixels.data() + starts[band], starts[band + 1] - starts[band]);
            }
            lock.lock();
            if (--record->bandsLeft == 0) {
                pixelsPlacing_ -= record->column->pixels;
                record->outputs.clear();
                schedule();
            }
        }
        bands_[band].writing = false;
        --bandsWriting_;
        if (drawingWaits_) {
            finished_.notify_all();
        }
    }

    void dropAll()
    {
        for (const std::shared_ptr<Record>& record : ahead_) {
            record->dropped = true;
        }
        ahead_.clear();
        scans_.clear();
        writes_.clear();
        pieces_.clear();
        for (Band& band : bands_) {
            band.columns.clear();
            band.writing = false;
        }
        bandsWriting_ = 0;
        pixelsPlacing_ = 0;
    }

    // Starts the runners asked for, with the lock released: the pool takes locks of its own and wakes a thread.
    void startRunners(std::unique_lock<std::mutex>& lock)
    {
        if (runnersToStart_ == 0) {
            return;
        }
        const int count = runnersToStart_;
        runners_ += count;
        runnersToStart_ = 0;
        lock.unlock();
        for (int runner = 0; runner < count; ++runner) {
            workerPool().start([this] { run(); }, priority_);
        }
        lock.lock();
    }

    template<typename Predicate>
    void waitFor(std::unique_lock<std::mutex>& lock, Predicate ready)
    {
        startRunners(lock);
        drawingWaits_ = true;
        finished_.wait(lock, ready);
        drawingWaits_ = false;
    }

    // On a worker: scans first, since the random starts of the columns after them wait for them, then writes,
    // which free memory, then pieces in drawing order, until there is nothing left. The runner counts as at work until
    // its lock is released for the last time, since the calling thread may then end the drawing and the engine with it.
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            // Writes free the memory that lets more columns ahead.
            std::deque<Work>& queue = !scans_.empty() ? scans_ : !writes_.empty() ? writes_ : pieces_;
            if (queue.empty()) {
                break;
            }
            const Work work = std::move(queue.front());
            queue.pop_front();
            if (!work.record) {
                writeBand(work.band, lock);
            } else {
                complete(work, lock);
            }
            if (priority_ == BackgroundPriority) {
                // A pool thread is not given up while a runner has work: a poster's runner takes one piece of work
                // and goes back to the pool's queue, behind the work of the drawings that the window shows.
                if (!scans_.empty() || !writes_.empty() || !pieces_.empty()) {
                    ++runnersToStart_;
                }
                startRunners(lock);
                break;
            }
            startRunners(lock);
        }
        --runners_;
        if (drawingWaits_) {
            finished_.notify_all();
        }
    }

    // Scans a column or places a piece with the lock released, then reports it. Called and left with the lock
    // held.
    void complete(const Work& work, std::unique_lock<std::mutex>& lock)
    {
        Record& record = *work.record;
        lock.unlock();
        if (!record.dropped) {
            if (work.piece < 0) {
                job_.scan(*record.column);
            } else {
                PlacedPixels& placed = record.outputs[std::size_t(work.piece)];
                job_.place(*record.column, work.piece, placed);
                if (!bands_.empty()) {
                    sortIntoBands(placed, record.bandStarts[std::size_t(work.piece)]);
                }
            }
        }
        lock.lock();
        if (work.piece < 0) {
            const std::size_t pieces = std::size_t(record.column->pieces);
            record.outputs.resize(pieces);
            record.bandStarts.resize(bands_.empty() ? 0 : pieces);
            record.done.assign(pieces, 0);
            record.scanned = true;
            if (!record.dropped) {
                schedule();
            }
        } else {
            record.done[std::size_t(work.piece)] = 1;
            ++record.piecesDone;
            written_.include(record.outputs[std::size_t(work.piece)].bounds);
        }
        if (!bands_.empty() && !record.dropped) {
            handOver();
        }
        if (drawingWaits_) {
            finished_.notify_all();
        }
    }

    const ColumnJob& job_;
    DrawingSurface& surface_;
    const int columnsAhead_;
    const int priority_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::deque<std::shared_ptr<Record>> ahead_; // from the column to draw next on
    long nextIndex_ = 0; // of the next column to append
    std::size_t pixelsPlacing_ = 0;
    std::deque<Work> scans_;
    std::deque<Work> writes_;
    std::deque<Work> pieces_;
    const int workers_;
    int runners_ = 0; // on the pool, taking work from the queues
    int runnersToStart_ = 0;
    bool drawingWaits_ = false;

    // Only where the workers write.
    std::vector<Band> bands_;
    const std::uint64_t bandReciprocal_; // of the pixels of a band
    int bandsWriting_ = 0;
    long handedOver_ = 0;
    UniformRandomSequence randomAfter_;
    PixelBounds written_;
};
}

bool DrawColumns(const ColumnJob& job, DrawingSurface& surface, UniformRandomSequence& random,
                 const std::function<bool(long column)>& afterColumn, ColumnWrites writes)
{
    const int workers = RenderWorkerCount();
    if (workers == 0) {
        return drawColumnsInTurn(job, surface, random, afterColumn);
    }
    if (job.columnCount() == 0) {
        return true;
    }
    if (writes == ColumnWrites::OnWorkers && (long long)surface.width() * surface.height() >= BandWritesFrom) {
        // A band for each worker, none thinner than a few rows.
        const int bands = std::clamp(surface.height() / 16, 1, std::min(workers, MaxBands));
        ColumnsAhead columns(job, surface, workers, bands);
        return columns.drawByBands(random, afterColumn);
    }
    ColumnsAhead columns(job, surface, workers, 0);
    return columns.draw(random, afterColumn);
}

int RenderWorkerCount()
{
    return workerCount().load();
}

void SetRenderWorkerCount(int workers)
{
    workerCount().store(std::max(0, workers));
}

int DefaultRenderWorkerCount()
{
    const int cores = QThread::idealThreadCount();
    return cores >= 2 ? cores : 0;
}
