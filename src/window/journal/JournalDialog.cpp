#include "window/journal/JournalDialog.h"

#include "recipe/SceneRecipe.h"
#include "window/journal/Journal.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
const QString Star = QStringLiteral("★");

QString captionOf(const JournalEntry& entry)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const QString when = italian.toString(QDateTime::fromMSecsSinceEpoch(entry.drawnAt), QLocale::ShortFormat);
    QString what = entry.recipe;
    if (const std::optional<SceneRecipe> recipe = ReadSceneRecipe(entry.recipe)) {
        what = QStringLiteral("c = %1 %2 %3i, qualità %4")
                   .arg(QString::number(recipe->Cx, 'f', 5), recipe->Cy < 0 ? QStringLiteral("−") : QStringLiteral("+"),
                        QString::number(std::abs(recipe->Cy), 'f', 5),
                        recipe->HighQuality ? QStringLiteral("alta") : QStringLiteral("bassa"));
    }
    return (entry.favourite ? Star + QLatin1Char(' ') : QString()) + when + QLatin1Char('\n') + what;
}
}

JournalDialog::JournalDialog(Journal& journal, QWidget* parent)
    : QDialog(parent)
    , Scenes(new QListWidget(this))
    , OnlyFavourites(new QCheckBox(QStringLiteral("Solo preferiti"), this))
    , Favourite(new QPushButton(Star + QStringLiteral(" Preferito"), this))
    , Delete(new QPushButton(QStringLiteral("Elimina"), this))
    , journal_(journal)
{
    setObjectName(QStringLiteral("JournalDialog"));
    setWindowTitle(QStringLiteral("Diario"));
    setModal(false);
    Scenes->setObjectName(QStringLiteral("Scenes"));
    Scenes->setIconSize(QSize(Journal::ThumbnailWidth, Journal::ThumbnailWidth * 445 / 613));
    Scenes->setSelectionMode(QAbstractItemView::SingleSelection);
    Scenes->setUniformItemSizes(true);
    Scenes->setWordWrap(true);
    Favourite->setAutoDefault(false);
    Delete->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OnlyFavourites);
    buttons->addStretch();
    buttons->addWidget(Favourite);
    buttons->addWidget(Delete);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Scenes);
    layout->addLayout(buttons);
    resize(520, 560);

    // itemActivated comes for a double-click and for Enter alike.
    connect(Scenes, &QListWidget::itemActivated, this, &JournalDialog::scenes_Activated);
    connect(OnlyFavourites, &QCheckBox::toggled, this, &JournalDialog::reload);
    connect(Favourite, &QPushButton::clicked, this, &JournalDialog::favourite_Click);
    connect(Delete, &QPushButton::clicked, this, &JournalDialog::delete_Click);
    auto* deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteKey, &QShortcut::activated, this, &JournalDialog::delete_Click);
    connect(&journal_, &Journal::recorded, this, [this] {
        if (isVisible()) {
            reload();
        }
    });
}

void JournalDialog::reload()
{
    const std::optional<JournalEntry> before = chosen();
    const int row = Scenes->currentRow();
    shown_ = journal_.entries(OnlyFavourites->isChecked());
    Scenes->clear();
    for (const JournalEntry& entry : shown_) {
        auto known = thumbnails_.find(entry.id);
        if (known == thumbnails_.end()) {
            QPixmap thumbnail;
            thumbnail.loadFromData(entry.thumbnail, "PNG");
            known = thumbnails_.insert(entry.id, QIcon(thumbnail));
        }
        auto* item = new QListWidgetItem(*known, captionOf(entry), Scenes);
        if (before && before->id == entry.id) {
            Scenes->setCurrentItem(item);
        }
    }
    if (Scenes->currentRow() < 0 && Scenes->count() > 0) {
        Scenes->setCurrentRow(std::clamp(row, 0, Scenes->count() - 1));
    }
}

std::optional<JournalEntry> JournalDialog::chosen() const
{
    const int row = Scenes->currentRow();
    if (row < 0 || row >= int(shown_.size())) {
        return std::nullopt;
    }
    return shown_[std::size_t(row)];
}

void JournalDialog::scenes_Activated(QListWidgetItem* item)
{
    const int row = Scenes->row(item);
    if (row >= 0 && row < int(shown_.size())) {
        // A copy: the drawing may reload the list.
        const JournalEntry entry = shown_[std::size_t(row)];
        emit restoreRequested(entry);
    }
}

void JournalDialog::favourite_Click()
{
    if (const std::optional<JournalEntry> entry = chosen()) {
        journal_.setFavourite(entry->id, !entry->favourite);
        reload();
    }
}

void JournalDialog::delete_Click()
{
    if (const std::optional<JournalEntry> entry = chosen()) {
        journal_.remove(entry->id);
        reload();
    }
}
