#pragma once

#include "journal/JournalStore.h"

#include <QDialog>

#include <chrono>
#include <functional>
#include <optional>

class Journal;
class JournalModel;
class QCheckBox;
class QLabel;
class QListView;
class QModelIndex;
class QPushButton;
class QTimer;

// "Diario": the journal's scenes as thumbnails, newest first, a star on the favourites. "Disegna", a double-click or
// Enter restores a scene, Canc deletes it, "Solo preferiti" shows the favourites alone, "Esporta preferiti…" writes
// their parameter texts to a file, one a line. A favourite is deleted only once the user says so; a deletion is made
// in the journal at once, so that it holds however the program ends, and the notice's "Annulla" or Ctrl+Z puts the
// scene back while the notice shows. Not modal: the window stays in use beside it, and what it draws appears here.
// Its rows are read as they are scrolled to, and read again only once the changes handed to the journal are made.
// It opens at the size the user last gave it.
class JournalDialog : public QDialog {
    Q_OBJECT
public:
    JournalDialog(Journal& journal, QWidget* parent);

    static constexpr std::chrono::milliseconds UndoTime{5000};

    void reload();
    // In place of the question before a favourite is deleted: true deletes it.
    void setAsk(std::function<bool(const QString&)> ask);
    // In place of the file dialog of "Esporta preferiti…": the file chosen from the one suggested, or empty.
    void setChooseFile(std::function<QString(const QString&)> chooseFile);
    void setUndoTime(std::chrono::milliseconds time);

    QListView* const Scenes;
    JournalModel* const Rows; // Scenes' model
    QCheckBox* const OnlyFavourites; // "Solo preferiti"
    QPushButton* const Draw; // "Disegna": restores the chosen scene
    QPushButton* const Favourite; // "Preferito": stars or unstars the chosen scene
    QPushButton* const Delete; // "Elimina", Canc
    QPushButton* const ExportFavourites; // "Esporta preferiti…"
    QWidget* const Notice; // shown while a deletion can be undone
    QLabel* const NoticeText;
    QPushButton* const Undo; // "Annulla", Ctrl+Z

signals:
    void restoreRequested(const JournalEntry& entry);
    void told(const QString& message); // a star refused, an export that failed

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void scenes_Activated(const QModelIndex& index);
    void draw_Click();
    void favourite_Click();
    void delete_Click();
    void undo_Click();
    void exportFavourites_Click();
    void journal_Recorded();
    void journal_Starred(qint64 id, bool favourite);
    void reloadChoosing(std::optional<std::int64_t> id);
    void readRows();
    void endUndo();
    void writeFavourites(const QString& path);
    int chosenRow() const;
    std::optional<std::int64_t> chosenId() const;

    Journal& journal_;
    std::function<bool(const QString&)> ask_;
    std::function<QString(const QString&)> chooseFile_;
    QTimer* const undoTimer_;
    std::optional<std::int64_t> undoable_; // the scene deleted last, while the notice shows
    bool rowsWanted_ = false; // read once the changes on their way are made
    std::optional<std::int64_t> chosenAfterReading_;
};
