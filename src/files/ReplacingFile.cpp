#include "files/ReplacingFile.h"

#include "files/FileNames.h"

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int MaximumLinks = 40; // as the kernel's own limit before ELOOP

std::atomic<bool> namelessAllowed{true};

// The names of temporary files that exist; held under the lock from their creation to their removal or rename,
// so that an exit that takes them away misses none.
std::mutex pendingLock;
std::vector<QByteArray> pendingNames;

void forget(const QByteArray& name)
{
    pendingNames.erase(std::remove(pendingNames.begin(), pendingNames.end(), name), pendingNames.end());
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray baseOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// .NAME.XXXXXX, with NAME cut short (at a character's start) where the whole would be longer than the folder's
// longest name: a destination whose own name fits must not fail for its temporary's, least of all after the drawing.
QByteArray temporaryName(const QByteArray& destination)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr qsizetype Added = 8; // the dot before, the dot and six letters after
    const QByteArray folder = folderOf(destination);
    QByteArray base = baseOf(destination);
    const long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    const qsizetype fits = std::max<qsizetype>((longest > 0 ? qsizetype(longest) : qsizetype(NAME_MAX)) - Added, 1);
    if (base.size() > fits) {
        qsizetype cut = fits;
        while (cut > 1 && (uchar(base[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        base.truncate(cut);
    }
    QByteArray name = folder + '/' + '.' + base + '.';
    for (int n = 0; n < 6; ++n) {
        name.append(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    }
    return name;
}

struct Destination {
    QByteArray path;
    bool exists = false;
    mode_t mode = 0;
    FileFailure failure;
    bool throughLink = false;
};

// Follows the links one by one, so that a link to a name not there yet leads to that name.
Destination destinationOf(QByteArray path)
{
    for (int links = 0; links <= MaximumLinks; ++links) {
        const bool throughLink = links > 0;
        struct stat status;
        if (::lstat(path.constData(), &status) != 0) {
            if (errno == ENOENT) {
                return {path, false, 0, {}, throughLink};
            }
            return {path, false, 0, FileFailure::system(errno), throughLink};
        }
        if (S_ISREG(status.st_mode)) {
            return {path, true, status.st_mode, {}, throughLink};
        }
        if (S_ISDIR(status.st_mode)) {
            return {path, true, 0, FileFailure::system(EISDIR), throughLink};
        }
        if (!S_ISLNK(status.st_mode)) {
            return {path, true, 0, FileFailure::of(FileFailure::Cause::NotARegularFile), throughLink};
        }
        QByteArray target(status.st_size > 0 ? status.st_size + 1 : 4096, '\0');
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length < 0) {
            return {path, false, 0, FileFailure::system(errno), true};
        }
        target.truncate(length);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return {path, false, 0, FileFailure::system(ELOOP), true};
}

int openNamed(QByteArray& name, const QByteArray& destination, mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(destination);
        const std::lock_guard<std::mutex> lock(pendingLock);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            pendingNames.push_back(name);
            return fd;
        }
        if (errno != EEXIST) {
            name.clear();
            return -1;
        }
    }
    name.clear();
    errno = EEXIST;
    return -1;
}

// A nameless file gets its name beside the destination, under the lock as a named one.
bool giveName(int fd, QByteArray& name, const QByteArray& destination)
{
    const QByteArray own = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(destination);
        const std::lock_guard<std::mutex> lock(pendingLock);
        int result = ::linkat(AT_FDCWD, own.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
        if (result != 0 && errno == ENOENT) {
            // Without /proc, as root.
            result = ::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH);
        }
        if (result == 0) {
            pendingNames.push_back(name);
            return true;
        }
        if (errno != EEXIST) {
            name.clear();
            return false;
        }
    }
    name.clear();
    errno = EEXIST;
    return false;
}
}

ReplacingFile::ReplacingFile(const QString& path, LinksAtName links)
    : path_(path)
    , links_(links)
{
}

ReplacingFile::~ReplacingFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    removeTemporary();
}

QByteArray ReplacingFile::resolvedPath(const QString& path, FileFailure* failure)
{
    const Destination destination = destinationOf(FileNameBytes(path));
    if (failure != nullptr) {
        *failure = destination.failure;
    }
    char* folder = ::realpath(folderOf(destination.path).constData(), nullptr);
    if (folder == nullptr) {
        return destination.path;
    }
    QByteArray resolved(folder);
    std::free(folder);
    return (resolved.endsWith('/') ? resolved : resolved + '/') + baseOf(destination.path);
}

namespace {
FileFailure refusalOf(const Destination& destination, LinksAtName links)
{
    if (destination.failure.failed()) {
        return destination.failure;
    }
    // Told as what the name is; the rename at the commit replaces the name itself, so that a link put there
    // meanwhile is not followed either.
    if (links == LinksAtName::Refused && destination.throughLink) {
        return FileFailure::of(FileFailure::Cause::NotARegularFile);
    }
    return {};
}
}

FileFailure ReplacingFile::refusal(const QString& path, LinksAtName links)
{
    return refusalOf(destinationOf(FileNameBytes(path)), links);
}

FileFailure ReplacingFile::open()
{
    const Destination destination = destinationOf(FileNameBytes(path_));
    if (const FileFailure refused = refusalOf(destination, links_); refused.failed()) {
        return fail(refused);
    }
    destination_ = destination.path;
    destinationExisted_ = destination.exists;
    // An existing file keeps its permissions; a new one gets the usual 0666 less the umask.
    const mode_t mode = destination.exists ? (destination.mode & 07777) : 0666;
    if (namelessAllowed.load()) {
        fd_ = ::open(folderOf(destination_).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    }
    if (fd_ < 0 && (!namelessAllowed.load() || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        fd_ = openNamed(temporary_, destination_, mode);
    }
    if (fd_ < 0) {
        return fail(FileFailure::system(errno));
    }
    if (destination.exists) {
        ::fchmod(fd_, mode); // past the umask; a failure leaves the usual permissions, not worth a lost picture
    }
    state_ = State::Writing;
    return {};
}

FileFailure ReplacingFile::write(qint64 offset, const char* data, qint64 size)
{
    if (state_ != State::Writing) {
        return outOfTurn();
    }
    while (size > 0) {
        const ssize_t written = ::pwrite(fd_, data, size_t(std::min<qint64>(size, qint64(1) << 30)), off_t(offset));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return fail(FileFailure::system(written < 0 ? errno : EIO));
        }
        data += written;
        offset += written;
        size -= written;
    }
    return {};
}

FileFailure ReplacingFile::read(qint64 offset, char* data, qint64 size, qint64& read)
{
    read = 0;
    if (state_ != State::Writing) {
        return outOfTurn();
    }
    while (size > 0) {
        const ssize_t got = ::pread(fd_, data, size_t(std::min<qint64>(size, qint64(1) << 30)), off_t(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return fail(FileFailure::system(errno));
        }
        if (got == 0) {
            break;
        }
        data += got;
        offset += got;
        size -= got;
        read += got;
    }
    return {};
}

FileFailure ReplacingFile::finishWriting()
{
    if (state_ != State::Writing) {
        return outOfTurn();
    }
    // Some file systems tell of a full disk only here, or at the close.
    if (::fsync(fd_) != 0 && errno != EINVAL) {
        return fail(FileFailure::system(errno));
    }
    if (temporary_.isEmpty() && !giveName(fd_, temporary_, destination_)) {
        return fail(FileFailure::system(errno));
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        return fail(FileFailure::system(errno));
    }
    state_ = State::Finished;
    return {};
}

FileFailure ReplacingFile::commit()
{
    if (state_ == State::Writing) {
        if (const FileFailure failure = finishWriting(); failure.failed()) {
            return failure;
        }
    }
    if (state_ != State::Finished) {
        return outOfTurn();
    }
    const std::lock_guard<std::mutex> lock(pendingLock);
    // Exchanged, the old file waits under the temporary name for an undo.
    if (destinationExisted_
        && ::renameat2(AT_FDCWD, temporary_.constData(), AT_FDCWD, destination_.constData(), RENAME_EXCHANGE) == 0) {
        exchanged_ = true;
    } else if (::rename(temporary_.constData(), destination_.constData()) == 0) {
        forget(temporary_);
        temporary_.clear();
    } else {
        return fail(FileFailure::system(errno));
    }
    state_ = State::Committed;
    return {};
}

void ReplacingFile::undo()
{
    if (state_ != State::Committed) {
        return;
    }
    const std::lock_guard<std::mutex> lock(pendingLock);
    if (exchanged_) {
        if (::renameat2(AT_FDCWD, temporary_.constData(), AT_FDCWD, destination_.constData(), RENAME_EXCHANGE) == 0) {
            exchanged_ = false;
        }
    } else if (!destinationExisted_) {
        ::unlink(destination_.constData());
    }
    state_ = State::Failed;
}

FileFailure ReplacingFile::fail(const FileFailure& failure)
{
    state_ = State::Failed;
    failure_ = failure;
    return failure;
}

FileFailure ReplacingFile::outOfTurn() const
{
    return failure_.failed() ? failure_ : FileFailure::system(EBADF);
}

void ReplacingFile::removeTemporary()
{
    if (temporary_.isEmpty()) {
        return;
    }
    const std::lock_guard<std::mutex> lock(pendingLock);
    ::unlink(temporary_.constData());
    forget(temporary_);
    temporary_.clear();
}

void RemovePendingFilesForExit()
{
    // Held to the end, so that no thread names a new one meanwhile.
    pendingLock.lock();
    for (const QByteArray& name : pendingNames) {
        ::unlink(name.constData());
    }
    pendingNames.clear();
}

void UseNamelessTemporaryFiles(bool use)
{
    namelessAllowed = use;
}
