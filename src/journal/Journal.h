#pragma once

#include "journal/JournalStore.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
    // The same, waiting at most bound: for a process about to end, which keeps what the thread has made by then.
    void finishWithin(std::chrono::milliseconds bound);

    // Reads, on the event thread; empty or nothing unless available. They see the user's changes once made.
    std::vector<JournalEntry> entries(bool onlyFavourites);
    std::vector<JournalEntry> page(bool onlyFavourites, std::int64_t below, int count);
    QByteArray thumbnail(std::int64_t id);
    std::optional<JournalEntry> neighbour(std::int64_t id, bool older);
    std::optional<std::int64_t> newestId();

    // The user's changes, handed to the journal's thread in their order as records are, so that another program's
    // lock never holds the event loop. A star is told by starred() once made, or by refused().
    void setFavourite(std::int64_t id, bool favourite);
    // The star last handed over for the scene while one is on its way, so that a toggle goes from what the user
    // asked for last rather than from what the journal has told so far.
    std::optional<bool> favouriteAsked(std::int64_t id) const;
    // The scene goes at once; until another is removed the journal's thread keeps it whole, and putBack() brings
    // it back as it was, its id, star and thumbnail included.
    void remove(std::int64_t id);
    void putBack(std::int64_t id);
    // Whether changes handed over are not made yet: rows read now would show the journal as it was.
    bool changing() const { return changesHandedOver_ > 0; }
    // Called, on the event thread and while receiver lives, once every change handed over so far is made (at once
    // when none is on its way).
    void whenChangesMade(QObject* receiver, std::function<void()> made);

signals:
    void opened();
    void recorded(qint64 id);
    void starred(qint64 id, bool favourite);
    void refused(const QString& message); // a star past the favourites' bound, in Italian
    void changed(); // a change handed over is made, or failed
    void failed(const QString& message);

private:
    enum class State { Opening, Open, Unavailable };

    void writer_Opened();
    void writer_Failed(const QString& reason, const QString& movedTo, bool writing);
    void writer_Starred(qint64 id, bool favourite, bool made);
    void writer_ChangeMade();
    void fail(const QString& reason, bool writing);
    void handOver(std::function<void(JournalWriter&)> change);

    QString path_;
    JournalStore reader_;
    std::atomic<bool> stopping_ = false; // read by the journal's thread
    std::unique_ptr<QThread> thread_;
    JournalWriter* writer_ = nullptr; // lives on thread_
    State state_ = State::Opening;
    QString problem_;
    int changesHandedOver_ = 0;
    struct StarAsked {
        bool favourite;
        int onItsWay;
    };
    std::map<std::int64_t, StarAsked> starsAsked_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waitingForChanges_;
};
