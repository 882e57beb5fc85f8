#pragma once

#include <QString>

// The folders the file dialogs open in, kept across starts in the user's settings (WindowSettings.h): where the last
// save of a picture worked, where the journey dialog last opened, saved or exported a journey, and where the Diario
// last exported its favourites.
enum class RememberedFolder { Pictures, Journeys, Favourites };

// The folder kept, while it still is one; empty when none is kept or it is gone.
QString RememberedFolderOf(RememberedFolder which);
// Keeps the folder of path, a file that was just written or read.
void RememberFolderOf(RememberedFolder which, const QString& path);
// Where a file dialog of the kind suggests name: in the folder kept, else in the current folder as before.
QString SuggestedInRememberedFolder(RememberedFolder which, const QString& name);
