#pragma once

#include "window/journal/JournalStore.h"

#include <QDialog>

class Journal;
class JournalModel;
class QCheckBox;
class QListView;
class QModelIndex;
class QPushButton;

// "Diario": the journal's scenes as thumbnails, newest first, a star on the favourites. "Disegna", a double-click or
// Enter restores a scene, Canc deletes it, "Solo preferiti" shows the favourites alone. Not modal: the window stays in
// use beside it, and what it draws appears here. Its rows are read as they are scrolled to. It opens at the size the
// user last gave it.
class JournalDialog : public QDialog {
    Q_OBJECT
public:
    JournalDialog(Journal& journal, QWidget* parent);

    void reload();

    QListView* const Scenes;
    JournalModel* const Rows; // Scenes' model
    QCheckBox* const OnlyFavourites; // "Solo preferiti"
    QPushButton* const Draw; // "Disegna": restores the chosen scene
    QPushButton* const Favourite; // "Preferito": stars or unstars the chosen scene
    QPushButton* const Delete; // "Elimina", Canc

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
    void journal_Recorded();
    int chosenRow() const;

    Journal& journal_;
};
