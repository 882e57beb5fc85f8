#include "window/journal/JournalDialog.h"

#include "window/journal/Journal.h"
#include "window/journal/JournalModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString SizeKey = QStringLiteral("diario/size");

// In the program's settings file, $XDG_CONFIG_HOME/iceberg/iceberg.conf, whatever the program file is called.
QSize keptSize()
{
    return QSettings(QStringLiteral("iceberg"), QStringLiteral("iceberg")).value(SizeKey).toSize();
}

void keepSize(QSize size)
{
    QSettings(QStringLiteral("iceberg"), QStringLiteral("iceberg")).setValue(SizeKey, size);
}
}

JournalDialog::JournalDialog(Journal& journal, QWidget* parent)
    : QDialog(parent)
    , Scenes(new QListView(this))
    , Rows(new JournalModel(journal, this))
    , OnlyFavourites(new QCheckBox(QStringLiteral("Solo preferiti"), this))
    , Draw(new QPushButton(QStringLiteral("Disegna"), this))
    , Favourite(new QPushButton(QStringLiteral("★ Preferito"), this))
    , Delete(new QPushButton(QStringLiteral("Elimina"), this))
    , journal_(journal)
{
    setObjectName(QStringLiteral("JournalDialog"));
    setWindowTitle(QStringLiteral("Diario"));
    setModal(false);
    Scenes->setObjectName(QStringLiteral("Scenes"));
    Scenes->setModel(Rows);
    Scenes->setIconSize(QSize(Journal::ThumbnailWidth, Journal::ThumbnailWidth * 445 / 613));
    Scenes->setSelectionMode(QAbstractItemView::SingleSelection);
    // Besides the look of every row alike, the list then asks the first row alone for its size, not every row.
    Scenes->setUniformItemSizes(true);
    Scenes->setWordWrap(true);
    Scenes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Draw->setAutoDefault(false);
    Favourite->setAutoDefault(false);
    Delete->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OnlyFavourites);
    buttons->addStretch();
    buttons->addWidget(Draw);
    buttons->addWidget(Favourite);
    buttons->addWidget(Delete);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Scenes);
    layout->addLayout(buttons);
    setSizeGripEnabled(true);
    // At first about six rows of thumbnails; then as the user left it.
    const QSize kept = keptSize();
    resize(kept.isValid() ? kept : QSize(520, 820));

    // activated comes for a double-click and for Enter alike.
    connect(Scenes, &QListView::activated, this, &JournalDialog::scenes_Activated);
    connect(OnlyFavourites, &QCheckBox::toggled, this, &JournalDialog::reload);
    connect(Draw, &QPushButton::clicked, this, &JournalDialog::draw_Click);
    connect(Favourite, &QPushButton::clicked, this, &JournalDialog::favourite_Click);
    connect(Delete, &QPushButton::clicked, this, &JournalDialog::delete_Click);
    auto* deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteKey, &QShortcut::activated, this, &JournalDialog::delete_Click);
    connect(&journal_, &Journal::recorded, this, &JournalDialog::journal_Recorded);
    // Opened on the journal's thread while the window was already in use.
    connect(&journal_, &Journal::opened, this, &JournalDialog::reload);
}

void JournalDialog::reload()
{
    const std::optional<JournalEntry> before = Rows->entry(chosenRow());
    Rows->reload(OnlyFavourites->isChecked());
    if (Rows->rowCount() == 0) {
        return;
    }
    int row = 0;
    for (int shown = 0; before && shown < Rows->rowCount(); ++shown) {
        if (Rows->entry(shown)->id == before->id) {
            row = shown;
            break;
        }
    }
    Scenes->setCurrentIndex(Rows->index(row));
}

int JournalDialog::chosenRow() const
{
    return Scenes->currentIndex().isValid() ? Scenes->currentIndex().row() : -1;
}

void JournalDialog::journal_Recorded()
{
    if (isVisible()) {
        const int row = chosenRow();
        Rows->addNewer();
        if (row < 0 && Rows->rowCount() > 0) {
            Scenes->setCurrentIndex(Rows->index(0));
        }
    }
}

void JournalDialog::scenes_Activated(const QModelIndex& index)
{
    // A copy: the drawing may change the rows.
    if (const std::optional<JournalEntry> entry = Rows->entry(index.row())) {
        emit restoreRequested(*entry);
    }
}

void JournalDialog::hideEvent(QHideEvent* event)
{
    keepSize(size());
    QDialog::hideEvent(event);
}

void JournalDialog::draw_Click()
{
    scenes_Activated(Scenes->currentIndex());
}

void JournalDialog::favourite_Click()
{
    const int row = chosenRow();
    if (const std::optional<JournalEntry> entry = Rows->entry(row)) {
        const QString refusal = journal_.setFavourite(entry->id, !entry->favourite);
        if (!refusal.isEmpty()) {
            emit told(refusal);
        } else if (journal_.available()) {
            Rows->setFavourite(row, !entry->favourite);
        }
    }
}

void JournalDialog::delete_Click()
{
    const int row = chosenRow();
    if (const std::optional<JournalEntry> entry = Rows->entry(row)) {
        journal_.remove(entry->id);
        if (journal_.available()) {
            Rows->removeRow(row);
        }
        if (Rows->rowCount() > 0) {
            Scenes->setCurrentIndex(Rows->index(std::clamp(row, 0, Rows->rowCount() - 1)));
        }
    }
}
