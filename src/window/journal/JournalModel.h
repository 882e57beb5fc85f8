#pragma once

#include "journal/JournalStore.h"

#include <QAbstractListModel>
#include <QCache>
#include <QIcon>

#include <vector>

class Journal;

// The rows of "Diario", newest first, read from the journal a page at a time as the list is scrolled to them;
// a thumbnail is read and decoded when its row is shown, and only the last ones shown are kept, so that a journal
// of any size costs the window a page of rows and a screenful of pictures.
class JournalModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int PageRows = 50; // several screenfuls
    static constexpr int KeptThumbnails = 200; // a few screenfuls, about 14 MB decoded

    JournalModel(Journal& journal, QObject* parent);

    // From the newest scene again, a page of it.
    void reload(bool onlyFavourites);
    // The scenes recorded since the newest row, on top.
    void addNewer();
    // The row of the scene, with its thumbnail left out; nothing past the rows read.
    std::optional<JournalEntry> entry(int row) const;
    // The row of the scene shows its star as the journal now has it.
    void setFavouriteOf(std::int64_t id, bool favourite);
    void removeRow(int row);

    // Thumbnails read from the journal so far, for the tests and the benchmarks.
    int thumbnailsRead() const { return thumbnailsRead_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    Journal& journal_;
    bool onlyFavourites_ = false;
    std::vector<JournalEntry> rows_;
    bool atEnd_ = false; // no scene older than the last row
    mutable QCache<qint64, QIcon> thumbnails_;
    mutable int thumbnailsRead_ = 0;
};
