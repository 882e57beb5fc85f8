#pragma once

#include "journal/JournalStore.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class QThread;
class JournalWriter;

// The journal of the scenes the window drew, shared by every window of the user. It is opened, checked and
// written on a thread of its own, which also shrinks each scene to a thumbnail, so that neither the window's
// start, nor a drawing, nor the event loop, nor the window's end waits for the disk or for another program's
// lock. The first failure is told once; from then on the program goes on without a journal.
class Journal : public QObject {
    Q_OBJECT
public:
    // Where the journal lives: journal.sqlite in the user's data folder of the program.
    static QString defaultPath();
    static constexpr int ThumbnailWidth = 153; // a quarter of the scene

    explicit Journal(const QString& path, QObject* parent = nullptr); // returns at once; opened() follows
    ~Journal() override; // after the scenes handed over are written, unless another program holds the file

    QString path() const { return path_; }
    // Once opened and until it fails.
    bool available() const { return state_ == State::Open; }
    // The reason it is not available, in Italian; empty while it is or is still opening.
    QString problem() const { return problem_; }

    // Handed to the journal's thread; scenes given while it opens are written once it is open.
    void record(const QString& recipe, const QImage& scene);
    // Returns when the opening and every scene handed over so far are done (or failed).
    void waitForRecords();

    // Reads and the user's own changes, on the event thread; empty or nothing unless available.
    std::vector<JournalEntry> entries(bool onlyFavourites);
    std::vector<JournalEntry> page(bool onlyFavourites, std::int64_t below, int count);
    QByteArray thumbnail(std::int64_t id);
    std::optional<JournalEntry> neighbour(std::int64_t id, bool older);
    std::optional<std::int64_t> newestId();
    // The refusal, in Italian, when the star would pass the favourites' bound; empty otherwise.
    QString setFavourite(std::int64_t id, bool favourite);
    void remove(std::int64_t id);

signals:
    void opened();
    void recorded(qint64 id);
    void changed(); // favourites or deletions
    void failed(const QString& message);

private:
    enum class State { Opening, Open, Unavailable };

    void writer_Opened();
    void writer_Failed(const QString& reason, const QString& movedTo, bool writing);
    void fail(const QString& reason, bool writing);

    QString path_;
    JournalStore reader_;
    std::atomic<bool> stopping_ = false; // read by the journal's thread
    std::unique_ptr<QThread> thread_;
    JournalWriter* writer_ = nullptr; // lives on thread_
    State state_ = State::Opening;
    QString problem_;
};
