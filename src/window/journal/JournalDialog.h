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
// Enter restores a scene, Canc deletes it, "Solo preferiti" shows the favourites alone. A favourite is deleted only
// once the user says so; a deletion is undone by the notice's "Annulla" or Ctrl+Z while the notice shows, and made in
// the journal when it goes, when another scene is deleted, the rows are read again or the Diario is closed. Not
// modal: the window stays in use beside it, and what it draws appears here. Its rows are read as they are scrolled
// to. It opens at the size the user last gave it.
class JournalDialog : public QDialog {
    Q_OBJECT
public:
    JournalDialog(Journal& journal, QWidget* parent);

    static constexpr std::chrono::milliseconds UndoTime{5000};

    void reload();
    // In place of the question before a favourite is deleted: true deletes it.
    void setAsk(std::function<bool(const QString&)> ask);
    void setUndoTime(std::chrono::milliseconds time);
    // The deletion that could still be undone is made now.
    void deletePending();

    QListView* const Scenes;
    JournalModel* const Rows; // Scenes' model
    QCheckBox* const OnlyFavourites; // "Solo preferiti"
    QPushButton* const Draw; // "Disegna": restores the chosen scene
    QPushButton* const Favourite; // "Preferito": stars or unstars the chosen scene
    QPushButton* const Delete; // "Elimina", Canc
    QWidget* const Notice; // shown while a deletion can be undone
    QLabel* const NoticeText;
    QPushButton* const Undo; // "Annulla", Ctrl+Z

signals:
    void restoreRequested(const JournalEntry& entry);
    void told(const QString& message); // a star refused

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void scenes_Activated(const QModelIndex& index);
    void draw_Click();
    void favourite_Click();
    void delete_Click();
    void undo_Click();
    void journal_Recorded();
    int chosenRow() const;
    void choose(std::int64_t id);

    Journal& journal_;
    std::function<bool(const QString&)> ask_;
    QTimer* const undoTimer_;
    std::optional<JournalEntry> pending_; // deleted from the rows, not yet from the journal
};
