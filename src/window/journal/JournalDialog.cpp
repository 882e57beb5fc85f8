#include "window/journal/JournalDialog.h"

#include "journal/Journal.h"
#include "window/WindowSettings.h"
#include "window/journal/JournalModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
QSize keptSize()
{
    return KeptSetting(Setting::JournalSize).toSize();
}

void keepSize(QSize size)
{
    KeepSetting(Setting::JournalSize, size);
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
    , Notice(new QWidget(this))
    , NoticeText(new QLabel(Notice))
    , Undo(new QPushButton(QStringLiteral("Annulla"), Notice))
    , journal_(journal)
    , ask_([this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Diario"), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
            == QMessageBox::Yes;
    })
    , undoTimer_(new QTimer(this))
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
    Undo->setAutoDefault(false);
    Undo->setToolTip(QStringLiteral("Riporta la scena eliminata (Ctrl+Z)"));
    auto* notice = new QHBoxLayout(Notice);
    notice->setContentsMargins(0, 0, 0, 0);
    notice->addWidget(NoticeText, 1);
    notice->addWidget(Undo);
    Notice->hide();
    undoTimer_->setSingleShot(true);
    undoTimer_->setInterval(UndoTime);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OnlyFavourites);
    buttons->addStretch();
    buttons->addWidget(Draw);
    buttons->addWidget(Favourite);
    buttons->addWidget(Delete);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Scenes);
    layout->addWidget(Notice);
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
    connect(Undo, &QPushButton::clicked, this, &JournalDialog::undo_Click);
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    undoKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undoKey, &QShortcut::activated, this, &JournalDialog::undo_Click);
    connect(undoTimer_, &QTimer::timeout, this, &JournalDialog::deletePending);
    connect(&journal_, &Journal::recorded, this, &JournalDialog::journal_Recorded);
    // Opened on the journal's thread while the window was already in use.
    connect(&journal_, &Journal::opened, this, &JournalDialog::reload);
}

void JournalDialog::setAsk(std::function<bool(const QString&)> ask)
{
    ask_ = std::move(ask);
}

void JournalDialog::setUndoTime(std::chrono::milliseconds time)
{
    undoTimer_->setInterval(time);
}

void JournalDialog::reload()
{
    // The rows read again would show it.
    deletePending();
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
    deletePending();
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
    const std::optional<JournalEntry> entry = Rows->entry(row);
    if (!entry || !journal_.available()) {
        return;
    }
    if (entry->favourite && !ask_(QStringLiteral("La scena è tra i preferiti. Eliminarla dal diario?"))) {
        return;
    }
    deletePending();
    pending_ = entry;
    Rows->removeRow(row);
    if (Rows->rowCount() > 0) {
        Scenes->setCurrentIndex(Rows->index(std::clamp(row, 0, Rows->rowCount() - 1)));
    }
    NoticeText->setText(entry->favourite ? QStringLiteral("Scena preferita eliminata.")
                                         : QStringLiteral("Scena eliminata."));
    Notice->show();
    undoTimer_->start();
}

void JournalDialog::undo_Click()
{
    if (!pending_) {
        return;
    }
    const std::int64_t id = pending_->id;
    pending_.reset();
    undoTimer_->stop();
    Notice->hide();
    reload();
    choose(id);
}

void JournalDialog::choose(std::int64_t id)
{
    for (int row = 0; row < Rows->rowCount(); ++row) {
        if (Rows->entry(row)->id == id) {
            Scenes->setCurrentIndex(Rows->index(row));
            return;
        }
    }
}

void JournalDialog::deletePending()
{
    undoTimer_->stop();
    Notice->hide();
    if (const std::optional<JournalEntry> entry = std::exchange(pending_, std::nullopt)) {
        journal_.remove(entry->id);
    }
}
