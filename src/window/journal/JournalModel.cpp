/*
 * Feeds the list from the journal in pages, holding the rows from the highest id to the lowest.
 * Scrolling drives fetchMore, which goes on below the last row until a short page sets atEnd_,
 * while addNewer puts what lies above the first row on top. Insertions and removals are announced
 * to the view by their begin and end calls. Pictures stay out of the rows: data reads them by id
 * into a cache that outlives a reload.
 */
#include "window/journal/JournalModel.h"

#include "recipe/SceneRecipe.h"
#include "journal/Journal.h"

#include <QDateTime>
#include <QLocale>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
QString captionOf(const JournalEntry& entry)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const QString when = italian.toString(QDateTime::fromMSecsSinceEpoch(entry.drawnAt), QLocale::ShortFormat);
    QString what = entry.recipe;
    if (const std::optional<SceneRecipe> recipe = ReadSceneRecipe(entry.recipe)) {
        // The sign stands apart from the absolute value: 0.5 and -0.25 give "c = 0.50000 −
        // 0.25000i". A recipe that does not read is shown as its raw text.
        what = QStringLiteral("c = %1 %2 %3i, qualità %4")
                   .arg(QString::number(recipe->Cx, 'f', 5), recipe->Cy < 0 ? QStringLiteral("−") : QStringLiteral("+"),
                        QString::number(std::abs(recipe->Cy), 'f', 5),
                        recipe->Quality == Quality::High ? QStringLiteral("alta") : QStringLiteral("bassa"));
    }
    return (entry.favourite ? QStringLiteral("★ ") : QString()) + when + QLatin1Char('\n') + what;
}
}

// An icon is inserted at the default cost of 1, so the cache's limit is a number of icons.
JournalModel::JournalModel(Journal& journal, QObject* parent)
    : QAbstractListModel(parent)
    , journal_(journal)
    , thumbnails_(KeptThumbnails)
{
}

void JournalModel::reload(bool onlyFavourites)
{
    beginResetModel();
    onlyFavourites_ = onlyFavourites;
    rows_.clear();
    rows_.shrink_to_fit();
    // Cleared before fetchMore, which would otherwise return at once and leave the list empty.
    atEnd_ = false;
    endResetModel();
    fetchMore(QModelIndex());
}

void JournalModel::addNewer()
{
    if (rows_.empty()) {
        reload(onlyFavourites_);
        return;
    }
    std::vector<JournalEntry> newer
        = journal_.page(onlyFavourites_, std::numeric_limits<std::int64_t>::max(), PageRows);
    // With 100 as the newest row and 103 as the newest scene, only 103, 102 and 101 survive and go
    // on top.
    std::erase_if(newer, [newest = rows_.front().id](const JournalEntry& entry) { return entry.id <= newest; });
    if (newer.size() == std::size_t(PageRows)) {
        reload(onlyFavourites_); // more than a page came in meanwhile: the rows between are not known
        return;
    }
    if (!newer.empty()) {
        beginInsertRows(QModelIndex(), 0, int(newer.size()) - 1);
        rows_.insert(rows_.begin(), newer.begin(), newer.end());
        endInsertRows();
    }
}

std::optional<JournalEntry> JournalModel::entry(int row) const
{
    if (row < 0 || row >= int(rows_.size())) {
        return std::nullopt;
    }
    return rows_[std::size_t(row)];
}

void JournalModel::setFavouriteOf(std::int64_t id, bool favourite)
{
    const auto found
        = std::find_if(rows_.begin(), rows_.end(), [id](const JournalEntry& entry) { return entry.id == id; });
    if (found == rows_.end()) {
        return;
    }
    const int row = int(found - rows_.begin());
    // Without its star the scene no longer belongs in a list of favourites alone.
    if (onlyFavourites_ && !favourite) {
        removeRow(row);
        return;
    }
    found->favourite = favourite;
    // The star is part of the caption, so the picture need not be asked for again.
    emit dataChanged(index(row), index(row), {Qt::DisplayRole});
}

void JournalModel::removeRow(int row)
{
    if (row < 0 || row >= int(rows_.size())) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    // Before the erase, since the id is read from the row.
    thumbnails_.remove(rows_[std::size_t(row)].id);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

int JournalModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant JournalModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size())) {
        return QVariant();
    }
    const JournalEntry& entry = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return captionOf(entry);
    case Qt::DecorationRole: {
        if (const QIcon* known = thumbnails_.object(entry.id)) {
            return *known;
        }
        ++thumbnailsRead_;
        QPixmap thumbnail;
        thumbnail.loadFromData(journal_.thumbnail(entry.id), "PNG");
        auto* icon = new QIcon(thumbnail);
        // Copied before the insert, which gives the icon to the cache; the cache may delete it.
        const QIcon shown = *icon;
        thumbnails_.insert(entry.id, icon);
        return shown;
    }
    default:
        return QVariant();
    }
}

bool JournalModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !atEnd_;
}

void JournalModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || atEnd_) {
        return;
    }
    const std::int64_t below = rows_.empty() ? std::numeric_limits<std::int64_t>::max() : rows_.back().id;
    std::vector<JournalEntry> page = journal_.page(onlyFavourites_, below, PageRows);
    // 120 scenes come as 50, 50 and 20, and the third page ends it. With exactly 100 the third is
    // empty and returns before beginInsertRows, which needs at least one row.
    atEnd_ = page.size() < std::size_t(PageRows);
    if (page.empty()) {
        return;
    }
    // The last row is inclusive: 20 entries after 50 rows are rows 50 to 69.
    beginInsertRows(QModelIndex(), int(rows_.size()), int(rows_.size() + page.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    endInsertRows();
}
