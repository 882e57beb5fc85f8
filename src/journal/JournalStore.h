#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

// One scene of the journal.
struct JournalEntry {
    std::int64_t id = 0; // grows with every scene recorded, in every process sharing the file
    QString recipe; // the parameter text
    std::int64_t drawnAt = 0; // milliseconds since 1970 UTC
    QByteArray thumbnail; // PNG
    bool favourite = false;
};

// The journal's SQLite file through one connection of Qt SQL, used from the thread that opened it. Several
// connections and processes share the file: write-ahead log, a busy timeout, one transaction per change.
// Every failure is given as the reason SQLite says; values reach SQL only as bound parameters.
class JournalStore {
public:
    static constexpr int KeptScenes = 2000; // besides every favourite
    // A bound no one who stars scenes by hand meets (a star a minute, eight hours a day, for three weeks), which
    // keeps the file under about half a gigabyte of thumbnails and its check at the start to seconds.
    static constexpr int KeptFavourites = 10000;

    JournalStore();
    ~JournalStore();
    JournalStore(const JournalStore&) = delete;
    JournalStore& operator=(const JournalStore&) = delete;

    struct Opening {
        QString problem; // empty when the journal is open
        QString movedTo; // where a damaged file was moved, when it was
    };
    // Creates the file and its folder if needed. A file that is no journal or is damaged is moved aside, kept.
    Opening open(const QString& path);
    // A connection to a journal that another connection of this process has opened: nothing is checked or
    // written, so no lock is waited for. The reason it did not open, or empty.
    QString attach(const QString& path);
    bool isOpen() const;
    // From now on a wait for another connection's lock gives up as soon as stop is set. Before open.
    void setStop(const std::atomic<bool>* stop);

    // The new scene's id, or the reason it was not recorded; scenes beyond the newest KeptScenes go, unless
    // they are favourites.
    std::optional<std::int64_t> record(const QString& recipe, std::int64_t drawnAt, const QByteArray& thumbnail,
                                       QString& problem);
    // Newest first.
    std::vector<JournalEntry> entries(bool onlyFavourites, QString& problem) const;
    // At most count scenes older than the one with id below, newest first, without their thumbnails.
    std::vector<JournalEntry> page(bool onlyFavourites, std::int64_t below, int count, QString& problem) const;
    // Empty when the scene is gone or has none.
    QByteArray thumbnail(std::int64_t id, QString& problem) const;
    // The scene recorded just before (older) or after (newer) the one with id, if any.
    std::optional<JournalEntry> neighbour(std::int64_t id, bool older, QString& problem) const;
    std::optional<std::int64_t> newestId(QString& problem) const;
    // False when a star is refused because KeptFavourites are kept, or on a failure, with its reason.
    bool setFavourite(std::int64_t id, bool favourite, QString& problem);
    // The scene deleted, whole, so that it can be put back; nothing when it was not there or on a failure.
    std::optional<JournalEntry> remove(std::int64_t id, QString& problem);
    // A scene deleted before, under its own id, which no later scene takes; the reason when it is not put back.
    QString putBack(const JournalEntry& entry);

private:
    bool stopped() const { return stop_ != nullptr && stop_->load(); }
    // An immediate transaction: the write lock is taken first, under the busy timeout, instead of after a read.
    bool beginWriting(QString& problem) const;
    bool commit(QString& problem) const;

    QString connection_;
    const std::atomic<bool>* stop_ = nullptr;
};
