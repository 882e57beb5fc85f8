#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// Everything in a folder, hidden files too: what a write left behind.
inline QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
