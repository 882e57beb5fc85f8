/*
 * Connects the list, buttons and shortcuts to a few slots, which take the chosen row from the
 * list's current index, its entry from the model, and hand the change to the journal. A reload
 * waits behind the journal's pending changes through whenChangesMade, while a deletion takes its
 * row out at once and a star waits for the starred signal. Question and file dialog sit behind
 * replaceable functions, so the slots can run without them. An export pages through the favourites
 * itself, as the model may hold only some of them, and writes them through ReplacingFile.
 */
#include "window/journal/JournalDialog.h"

#include "journal/Journal.h"
#include "files/ReplacingFile.h"
#include "recipe/SceneRecipe.h"
#include "window/ItalianFailureText.h"
#include "window/RememberedFolders.h"
#include "window/WindowSettings.h"
#include "window/journal/JournalModel.h"
#include "window/pictures/SaveNotice.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace {
// A value that holds no size comes out as an invalid QSize, which the constructor detects with
// isValid and replaces with its first size.
QSize keptSize()
{
    return KeptSetting(Setting::JournalSize).toSize();
}

void keepSize(QSize size)
{
    KeepSetting(Setting::JournalSize, size);
}

// The path accepted, or an empty string after a cancel, which exportFavourites_Click takes as
// nothing to do.
QString chooseTextFile(QWidget* parent, const QString& suggestedPath)
{
    QFileDialog dialog(parent, QStringLiteral("Esporta preferiti"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Testi dei parametri (*.txt)"), QStringLiteral("Tutti i file (*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    const QFileInfo suggested(suggestedPath);
    dialog.setDirectory(suggested.absolutePath());
    dialog.selectFile(suggested.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

// Every favourite's parameter text, newest first, as iceberg-render reads it; those that do not read are left out.
QStringList favouriteTexts(Journal& journal, int& unreadable)
{
    // Each page starts below the lowest id seen, so a scene recorded between two reads neither
    // repeats nor shifts an entry. With 2500 favourites the pages hold 1000, 1000 and 500, and the
    // short one ends the loop; with exactly 2000, a third and empty page does.
    constexpr int Page = 1000;
    QStringList texts;
    unreadable = 0;
    std::int64_t below = std::numeric_limits<std::int64_t>::max();
    for (;;) {
        const std::vector<JournalEntry> page = journal.page(true, below, Page);
        for (const JournalEntry& entry : page) {
            const QString text = entry.recipe.trimmed();
            ReadSceneRecipe(text) ? texts.append(text) : void(++unreadable);
        }
        if (page.size() < std::size_t(Page)) {
            return texts;
        }
        // The last entry has the lowest id, and the page is full here, so back() has an entry to
        // return.
        below = page.back().id;
    }
}

// Each step runs only if the one before it succeeded, so the failure returned is the first one,
// and commit is reached only with the whole text written.
FileFailure writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    ReplacingFile file(path);
    FileFailure failure = file.open();
    if (!failure.failed()) {
        failure = file.write(0, bytes.constData(), bytes.size());
    }
    if (!failure.failed()) {
        failure = file.commit();
    }
    return failure;
}
}

// NoticeText and Undo are children of Notice, so Notice must stay declared before them in the
// class: members are initialised in the order of declaration, not of this list.
JournalDialog::JournalDialog(Journal& journal, QWidget* parent)
    : QDialog(parent)
    , Scenes(new QListView(this))
    , Rows(new JournalModel(journal, this))
    , OnlyFavourites(new QCheckBox(QStringLiteral("Solo preferiti"), this))
    , Draw(new QPushButton(QStringLiteral("Disegna"), this))
    , Favourite(new QPushButton(QStringLiteral("★ Preferito"), this))
    , Delete(new QPushButton(QStringLiteral("Elimina"), this))
    , ExportFavourites(new QPushButton(QStringLiteral("Esporta preferiti…"), this))
    , Notice(new QWidget(this))
    , NoticeText(new QLabel(Notice))
    , Undo(new QPushButton(QStringLiteral("Annulla"), Notice))
    , journal_(journal)
    , ask_([this](const QString& question) {
        // No is the default button, so a hasty Enter keeps the favourite.
        return QMessageBox::question(this, QStringLiteral("Diario"), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
            == QMessageBox::Yes;
    })
    , chooseFile_([this](const QString& suggested) { return chooseTextFile(this, suggested); })
    , undoTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("JournalDialog"));
    setWindowTitle(QStringLiteral("Diario"));
    setModal(false);
    Scenes->setObjectName(QStringLiteral("Scenes"));
    Scenes->setModel(Rows);
    // Multiplied before dividing: 153 * 445 / 613 gives 111, while 445 / 613 alone would be 0 in
    // integers.
    Scenes->setIconSize(QSize(Journal::ThumbnailWidth, Journal::ThumbnailWidth * 445 / 613));
    Scenes->setSelectionMode(QAbstractItemView::SingleSelection);
    // Besides the look of every row alike, the list then asks the first row alone for its size, not every row.
    Scenes->setUniformItemSizes(true);
    Scenes->setWordWrap(true);
    Scenes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Push buttons in a dialog are autoDefault unless told otherwise, and Enter pressed in the
    // list could then click one of them as well.
    for (QPushButton* button : {Draw, Favourite, Delete, ExportFavourites, Undo}) {
        button->setAutoDefault(false);
    }
    Undo->setToolTip(QStringLiteral("Riporta la scena eliminata (Ctrl+Z)"));
    ExportFavourites->setToolTip(
        QStringLiteral("Scrive i testi dei parametri dei preferiti in un file, uno per riga, come li legge "
                       "iceberg-render"));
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
    auto* favourites = new QHBoxLayout;
    favourites->addStretch();
    favourites->addWidget(ExportFavourites);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Scenes);
    layout->addWidget(Notice);
    layout->addLayout(buttons);
    layout->addLayout(favourites);
    setSizeGripEnabled(true);
    // At first about six rows of thumbnails; then as the user left it.
    const QSize kept = keptSize();
    resize(kept.isValid() ? kept : QSize(520, 820));

    // activated comes for a double-click and for Enter alike.
    connect(Scenes, &QListView::activated, this, &JournalDialog::scenes_Activated);
    // reload takes no argument, so the new state is dropped here and read from the box itself in
    // readRows.
    connect(OnlyFavourites, &QCheckBox::toggled, this, &JournalDialog::reload);
    connect(Draw, &QPushButton::clicked, this, &JournalDialog::draw_Click);
    connect(Favourite, &QPushButton::clicked, this, &JournalDialog::favourite_Click);
    connect(Delete, &QPushButton::clicked, this, &JournalDialog::delete_Click);
    connect(ExportFavourites, &QPushButton::clicked, this, &JournalDialog::exportFavourites_Click);
    auto* deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    // The key counts only while the focus is in this dialog or its children, so it deletes nothing
    // from the main window.
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteKey, &QShortcut::activated, this, &JournalDialog::delete_Click);
    connect(Undo, &QPushButton::clicked, this, &JournalDialog::undo_Click);
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    undoKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undoKey, &QShortcut::activated, this, &JournalDialog::undo_Click);
    connect(undoTimer_, &QTimer::timeout, this, &JournalDialog::endUndo);
    connect(&journal_, &Journal::recorded, this, &JournalDialog::journal_Recorded);
    connect(&journal_, &Journal::starred, this, &JournalDialog::journal_Starred);
    connect(&journal_, &Journal::refused, this, &JournalDialog::told);
    // Opened on the journal's thread while the window was already in use.
    connect(&journal_, &Journal::opened, this, &JournalDialog::reload);
}

void JournalDialog::setAsk(std::function<bool(const QString&)> ask)
{
    ask_ = std::move(ask);
}

void JournalDialog::setChooseFile(std::function<QString(const QString&)> chooseFile)
{
    chooseFile_ = std::move(chooseFile);
}

void JournalDialog::setUndoTime(std::chrono::milliseconds time)
{
    undoTimer_->setInterval(time);
}

void JournalDialog::reload()
{
    reloadChoosing(chosenId());
}

// Calls made while a read is waiting share it, and the last id wins: asked for 7 and then for 4,
// the dialog reads its rows once and chooses 4.
void JournalDialog::reloadChoosing(std::optional<std::int64_t> id)
{
    chosenAfterReading_ = id;
    if (rowsWanted_) {
        return;
    }
    // Set before the call below: if the callback ran at once, setting it afterwards would leave it
    // true and block every later reload.
    rowsWanted_ = true;
    journal_.whenChangesMade(this, [this] {
        rowsWanted_ = false;
        readRows();
    });
}

// The id is sought only among the rows the model holds after its reload, at most one page. A scene
// further down, or no id at all, leaves the newest row chosen.
void JournalDialog::readRows()
{
    Rows->reload(OnlyFavourites->isChecked());
    if (Rows->rowCount() == 0) {
        return;
    }
    int row = 0;
    for (int shown = 0; chosenAfterReading_ && shown < Rows->rowCount(); ++shown) {
        if (Rows->entry(shown)->id == *chosenAfterReading_) {
            row = shown;
            break;
        }
    }
    Scenes->setCurrentIndex(Rows->index(row));
}

// -1 stands for no current row; JournalModel::entry answers it with nothing, so callers need only
// test the entry.
int JournalDialog::chosenRow() const
{
    return Scenes->currentIndex().isValid() ? Scenes->currentIndex().row() : -1;
}

std::optional<std::int64_t> JournalDialog::chosenId() const
{
    const std::optional<JournalEntry> entry = Rows->entry(chosenRow());
    return entry ? std::optional<std::int64_t>(entry->id) : std::nullopt;
}

// A hidden dialog is passed over, since JournalControls reloads it before showing it, and so is
// one with a read waiting, which will bring the new scene in. The newest row is chosen only if
// none was.
void JournalDialog::journal_Recorded()
{
    if (isVisible() && !rowsWanted_) {
        const int row = chosenRow();
        Rows->addNewer();
        if (row < 0 && Rows->rowCount() > 0) {
            Scenes->setCurrentIndex(Rows->index(0));
        }
    }
}

void JournalDialog::journal_Starred(qint64 id, bool favourite)
{
    Rows->setFavouriteOf(id, favourite);
}

void JournalDialog::scenes_Activated(const QModelIndex& index)
{
    // A copy: the drawing may change the rows.
    if (const std::optional<JournalEntry> entry = Rows->entry(index.row())) {
        emit restoreRequested(*entry);
    }
}

// Hiding gives up the undo, so a deletion stands once the dialog is closed, and Ctrl+Z finds
// nothing to put back when it is shown again.
void JournalDialog::hideEvent(QHideEvent* event)
{
    endUndo();
    keepSize(size());
    QDialog::hideEvent(event);
}

void JournalDialog::draw_Click()
{
    // Without a current row the index is invalid and its row is -1, so the model gives no entry
    // and nothing is drawn.
    scenes_Activated(Scenes->currentIndex());
}

void JournalDialog::favourite_Click()
{
    // The row shows the star once the journal has it; a second click before then takes back the first.
    if (const std::optional<JournalEntry> entry = Rows->entry(chosenRow())) {
        // Two quick clicks on an unstarred scene ask for true and then false; judged by the row
        // alone, both would ask for true.
        journal_.setFavourite(entry->id, !journal_.favouriteAsked(entry->id).value_or(entry->favourite));
    }
}

void JournalDialog::delete_Click()
{
    const int row = chosenRow();
    const std::optional<JournalEntry> entry = Rows->entry(row);
    if (!entry || !journal_.available()) {
        return;
    }
    // Only a favourite brings up the question, and a No returns before anything has changed.
    if (entry->favourite && !ask_(QStringLiteral("La scena è tra i preferiti. Eliminarla dal diario?"))) {
        return;
    }
    journal_.remove(entry->id);
    // One id is kept, so a second deletion takes the place of the first, which can then no longer
    // be undone. The entry is a copy and outlives its row, which the notice below relies on.
    undoable_ = entry->id;
    Rows->removeRow(row);
    if (Rows->rowCount() > 0) {
        // Chooses the scene that moved up into the gap, or the new last one: deleting row 4 of 5
        // leaves rows 0 to 3, and 4 is clamped to 3.
        Scenes->setCurrentIndex(Rows->index(std::clamp(row, 0, Rows->rowCount() - 1)));
    }
    NoticeText->setText(entry->favourite ? QStringLiteral("Scena preferita eliminata.")
                                         : QStringLiteral("Scena eliminata."));
    Notice->show();
    // Starting a running timer begins its time anew, so each deletion gets the full time.
    undoTimer_->start();
}

void JournalDialog::undo_Click()
{
    // Copied first, because endUndo clears undoable_. putBack comes before the reload, so that the
    // reload waits for it and finds the scene again.
    if (const std::optional<std::int64_t> id = undoable_) {
        endUndo();
        journal_.putBack(*id);
        reloadChoosing(id);
    }
}

// Reached by the timer, by hiding and by an undo. It only forgets the id: the deletion itself was
// handed to the journal in delete_Click.
void JournalDialog::endUndo()
{
    undoTimer_->stop();
    Notice->hide();
    undoable_.reset();
}

void JournalDialog::exportFavourites_Click()
{
    if (!journal_.available()) {
        return;
    }
    const QString path
        = chooseFile_(SuggestedInRememberedFolder(RememberedFolder::Favourites, QStringLiteral("preferiti.txt")));
    if (!path.isEmpty()) {
        // A star just given or taken away is in the file.
        journal_.whenChangesMade(this, [this, path] { writeFavourites(path); });
    }
}

void JournalDialog::writeFavourites(const QString& path)
{
    const QString where = QDir::toNativeSeparators(path);
    int unreadable = 0;
    const QStringList texts = favouriteTexts(journal_, unreadable);
    // Tested after the reading: a journal that failed on the way may have given too few texts,
    // which must neither pass for a lack of favourites nor replace the chosen file.
    if (!journal_.available()) {
        return; // told by the journal
    }
    if (texts.isEmpty()) {
        emit told(
            QStringLiteral("I preferiti non sono stati esportati in «%1»: il diario non ha preferiti.").arg(where));
        return;
    }
    const FileFailure failure = writeLines(path, texts);
    if (failure.failed()) {
        emit told(
            QStringLiteral("I preferiti non sono stati esportati in «%1»: %2").arg(where, ItalianFailureText(failure)));
        return;
    }
    // Only a successful export changes the folder suggested next time.
    RememberFolderOf(RememberedFolder::Favourites, path);
    QString written
        = texts.size() == 1 ? QStringLiteral("1 preferito") : QStringLiteral("%1 preferiti").arg(texts.size());
    if (unreadable > 0) {
        written += unreadable == 1 ? QStringLiteral("; 1 testo illeggibile tralasciato")
                                   : QStringLiteral("; %1 testi illeggibili tralasciati").arg(unreadable);
    }
    // Both texts go into a single arg call; with two chained calls, a "%2" in the path would be
    // replaced too.
    ShowNotice(this, QStringLiteral("Salvato in %1 (%2)").arg(where, written));
}
