#pragma once

#include "window/journal/JournalStore.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QThread;
class JournalWriter;

// The journal of the scenes the window drew, shared by every window of the user. Recording hands the scene to a
// thread of its own, which shrinks it to a thumbnail and writes it, so that neither a drawing nor the event loop
// waits for the disk. The first failure is told once; from then on the program goes on without a journal.
class Journal : public QObject {
    Q_OBJECT
public:
    // Where the journal lives: journal.sqlite in the user's data folder of the program.
    static QString defaultPath();
    static constexpr int ThumbnailWidth = 153; // a quarter of the scene

    explicit Journal(const QString& path, QObject* parent = nullptr);
    ~Journal() override; // after the scenes handed over are written

    QString path() const { return path_; }
    bool available() const { return available_; }
    // The reason it is not available, in Italian; empty while it is.
    QString problem() const { return problem_; }

    void record(const QString& recipe, const QImage& scene);
    // Returns when every scene handed over so far is written (or failed).
    void waitForRecords();

    // Reads and the user's own changes, on the event thread; empty or nothing once unavailable.
    std::vector<JournalEntry> entries(bool onlyFavourites);
    std::optional<JournalEntry> neighbour(std::int64_t id, bool older);
    std::optional<std::int64_t> newestId();
    void setFavourite(std::int64_t id, bool favourite);
    void remove(std::int64_t id);

signals:
    void recorded(qint64 id);
    void changed(); // favourites or deletions
    void failed(const QString& message);

private:
    void fail(const QString& reason, bool writing);
    void writer_Failed(const QString& reason);

    QString path_;
    JournalStore reader_;
    std::unique_ptr<QThread> thread_;
    JournalWriter* writer_ = nullptr; // lives on thread_
    bool available_ = false;
    QString problem_;
};
