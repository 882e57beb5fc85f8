#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QString>

#include <string>

#include <dirent.h>
#include <ftw.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Every name under a folder, those in its subfolders as "sub/name", by its bytes: a regular file with its contents,
// a link with its target, a device or a fifo as what it is. Nothing is opened but regular files, so that a fifo
// or a device is never read.
using FolderSnapshot = QMap<QByteArray, QByteArray>;

inline void AddToSnapshot(FolderSnapshot& snapshot, const QByteArray& folder, const QByteArray& prefix)
{
    DIR* listing = ::opendir(folder.constData());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        const QByteArray full = folder + '/' + name;
        const QByteArray key = prefix + name;
        struct stat status;
        if (::lstat(full.constData(), &status) != 0) {
            continue;
        }
        if (S_ISLNK(status.st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(full.constData(), target, sizeof target);
            snapshot[key] = "link to " + QByteArray(target, int(length > 0 ? length : 0));
        } else if (S_ISDIR(status.st_mode)) {
            snapshot[key] = "folder";
            AddToSnapshot(snapshot, full, key + '/');
        } else if (S_ISFIFO(status.st_mode)) {
            snapshot[key] = "fifo";
        } else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
            snapshot[key] = "device " + QByteArray::number(major(status.st_rdev)) + ','
                + QByteArray::number(minor(status.st_rdev));
        } else if (S_ISREG(status.st_mode)) {
            QByteArray contents;
            const int fd = ::open(full.constData(), O_RDONLY | O_CLOEXEC);
            char chunk[65536];
            for (ssize_t length = 0; fd >= 0 && (length = ::read(fd, chunk, sizeof chunk)) > 0;) {
                contents.append(chunk, int(length));
            }
            if (fd >= 0) {
                ::close(fd);
            }
            snapshot[key] = contents;
        } else {
            snapshot[key] = "other";
        }
    }
    ::closedir(listing);
}

inline FolderSnapshot SnapshotOf(const QString& folder)
{
    FolderSnapshot snapshot;
    AddToSnapshot(snapshot, QFile::encodeName(folder), QByteArray());
    return snapshot;
}

// The names alone, for a failure's message.
inline std::string NamesOf(const FolderSnapshot& snapshot)
{
    return QByteArrayList(snapshot.keys()).join(' ').toStdString();
}

// One line a name, a file's contents as they are when short and as their size and a digest when not: to compare
// snapshots with a message that can be read.
inline std::string Described(const FolderSnapshot& snapshot)
{
    std::string text;
    for (auto entry = snapshot.cbegin(); entry != snapshot.cend(); ++entry) {
        const QByteArray& value = entry.value();
        const bool plain = value.size() <= 40 && !value.contains('\0') && value.toPercentEncoding(" ,./-") == value;
        text += entry.key().toStdString() + ": "
            + (plain ? value.toStdString()
                     : std::to_string(value.size()) + " bytes, "
                         + QCryptographicHash::hash(value, QCryptographicHash::Sha1).toHex().left(12).toStdString())
            + '\n';
    }
    return text;
}

// Takes away everything under folder by the bytes of its names: QDir::removeRecursively, and so QTemporaryDir, reads
// a name that is not UTF-8 as another and leaves it there.
inline void RemoveEverythingUnder(const QString& folder)
{
    ::nftw(
        QFile::encodeName(folder).constData(),
        [](const char* path, const struct stat*, int, FTW* at) { return at->level > 0 ? ::remove(path) : 0; }, 16,
        FTW_DEPTH | FTW_PHYS);
}
