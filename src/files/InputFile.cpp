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

InputBytes ReadInputFile(const QString& path, qint64 most)
{
    InputBytes input;
    InputFile file(path);
    input.failure = file.open();
    if (input.failure.failed()) {
        return input;
    }
    if (file.device().size() > most) {
        input.tooLarge = true;
        return input;
    }
    input.bytes = file.device().read(most + 1);
    if (file.device().error() != QFileDevice::NoError) {
        input.bytes.clear();
        input.failure = FileFailure::system(EIO);
        return input;
    }
    // The file may have grown since its size was taken.
    if (input.bytes.size() > most) {
        input.bytes.clear();
        input.tooLarge = true;
    }
    return input;
}
