#include "files/InputFile.h"

#include "files/FileNames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

InputFile::InputFile(const QString& path)
    : path_(path)
{
}

FileFailure InputFile::open()
{
    // Without O_NONBLOCK, opening a fifo waits for a writer, deaf to the signals that would end the program.
    const int descriptor = ::open(FileNameBytes(path_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return FileFailure::system(errno);
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        return FileFailure::system(error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return S_ISDIR(status.st_mode) ? FileFailure::system(EISDIR)
                                       : FileFailure::of(FileFailure::Cause::NotARegularFile);
    }
    // A regular file's reads never wait; the flag goes so that nothing downstream meets EAGAIN by surprise.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file_.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return FileFailure::system(EIO);
    }
    return {};
}

QString InputFile::openedName() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(file_.handle());
}

FileFailure InputFile::readAll(qint64 most, QByteArray& bytes, bool& tooLarge)
{
    tooLarge = false;
    bytes.clear();
    const qint64 size = file_.size();
    if (size > most) {
        tooLarge = true;
        return {};
    }
    bytes = file_.read(most + 1);
    if (file_.error() != QFileDevice::NoError) {
        bytes.clear();
        return FileFailure::system(EIO);
    }
    // The file may have grown since its size was taken.
    tooLarge = bytes.size() > most;
    return {};
}
