#pragma once

#include "window/journal/JournalStore.h"

#include <QDialog>
#include <QHash>
#include <QIcon>

class Journal;
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Diario": the journal's scenes as thumbnails, newest first, a star on the favourites. Double-click or Enter
// restores a scene, Canc deletes it, "Solo preferiti" shows the favourites alone. Not modal: the window stays in
// use beside it, and what it draws appears here.
class JournalDialog : public QDialog {
    Q_OBJECT
public:
    JournalDialog(Journal& journal, QWidget* parent);

    void reload();

    QListWidget* const Scenes;
    QCheckBox* const OnlyFavourites; // "Solo preferiti"
    QPushButton* const Favourite; // "Preferito": stars or unstars the chosen scene
    QPushButton* const Delete; // "Elimina", Canc

signals:
    void restoreRequested(const JournalEntry& entry);

private:
    void scenes_Activated(QListWidgetItem* item);
    void favourite_Click();
    void delete_Click();
    std::optional<JournalEntry> chosen() const;

    Journal& journal_;
    std::vector<JournalEntry> shown_;
    QHash<qint64, QIcon> thumbnails_; // decoded once per scene: a full journal has two thousand
};
