#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File names are bytes. Valid UTF-8 reads as text; every byte that is not part of valid UTF-8 is held as the lone
// surrogate U+DC80 + byte, so that a name such as "\xff\xfe.png" is written under its own bytes and not under
// the bytes of two replacement characters.
QString FileNameFromBytes(const QByteArray& bytes);
QByteArray FileNameBytes(const QString& name);

// Folders by the bytes of their names, which QDir would write and read as UTF-8 with replacement characters.
// Makes the folder and those above it that are missing; the error as errno tells it, 0 when the folder is there.
int MakeFolders(const QString& path);
// Whether path is a folder, links followed.
bool IsFolder(const QString& path);
// Whether path names anything itself: a link too, whether or not it leads anywhere.
bool NameExists(const QString& path);
// Whether path is a regular file itself, not a link to one: what a program keeps of its own files in a folder.
bool IsRegularFile(const QString& path);
// The size of what path leads to, links followed; 0 when it leads nowhere.
qint64 FileSize(const QString& path);
// The names in a folder, without "." and "..", in the order of their bytes; nothing when it cannot be read.
QStringList FolderNames(const QString& folder);
