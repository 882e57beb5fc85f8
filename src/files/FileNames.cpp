/*
 * Turns the bytes of file names into QString and back, and asks the file system about paths held
 * that way. Names read from a folder are decoded by FileNameFromBytes, and every path given to a
 * system call is first turned back by FileNameBytes. No state is kept between calls, so an answer
 * about a path holds just for the moment it was asked.
 */
#include "files/FileNames.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {
constexpr char16_t EscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at bytes[at], or 0.
int validSequenceAt(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&bytes](qsizetype index) { return uchar(bytes[index]); };
    const uchar lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    int length = 0;
    char32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, lowest = 0x10000;
    } else {
        // A continuation byte (0x80 to 0xBF) or a lead from 0xF8 up starts no sequence.
        return 0;
    }
    if (at + length > bytes.size()) {
        return 0;
    }
    // The shift leaves the payload bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. C3
    // A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t code = lead & (0x7F >> length);
    for (int n = 1; n < length; ++n) {
        if ((byte(at + n) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(at + n) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not valid UTF-8.
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return 0;
    }
    return length;
}
}

QString FileNameFromBytes(const QByteArray& bytes)
{
    QString name;
    // Enough for any name, since no byte gives more than one UTF-16 unit.
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = validSequenceAt(bytes, at);
        if (length == 0) {
            // One byte is escaped and decoding resumes at the next: in E2 82 41 the first two
            // become U+DCE2 and U+DC82, and 41 is still read as "A".
            name.append(QChar(char16_t(EscapeBase + uchar(bytes[at]))));
            ++at;
        } else {
            name.append(QString::fromUtf8(bytes.constData() + at, length));
            at += length;
        }
    }
    return name;
}

QByteArray FileNameBytes(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype at = 0; at < name.size(); ++at) {
        const char16_t unit = name[at].unicode();
        // A pair's low half never comes here: the pair is taken whole below.
        if (unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF) {
            bytes.append(char(unit - EscapeBase));
        } else if (QChar::isHighSurrogate(unit) && at + 1 < name.size()
                   && QChar::isLowSurrogate(name[at + 1].unicode())) {
            bytes.append(name.mid(at, 2).toUtf8());
            ++at;
        } else {
            bytes.append(QString(QChar(unit)).toUtf8());
        }
    }
    return bytes;
}

int MakeFolders(const QString& path)
{
    const QByteArray bytes = FileNameBytes(path);
    // Each folder from the top down, the ones already there passed over.
    for (qsizetype slash = bytes.indexOf('/', 1);; slash = bytes.indexOf('/', slash + 1)) {
        const QByteArray folder = slash < 0 ? bytes : bytes.left(slash);
        // A doubled or trailing slash yields a prefix that ends in '/', which was already handled:
        // "a//b" makes "a", skips "a/" and makes "a//b".
        if (!folder.isEmpty() && !folder.endsWith('/') && ::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST) {
            return errno;
        }
        if (slash < 0) {
            break;
        }
    }
    // EEXIST is also what mkdir gives for a file of that name, so the end result is checked here.
    return IsFolder(path) ? 0 : ENOTDIR;
}

bool IsFolder(const QString& path)
{
    struct stat status;
    return ::stat(FileNameBytes(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool NameExists(const QString& path)
{
    struct stat status;
    return ::lstat(FileNameBytes(path).constData(), &status) == 0;
}

bool IsRegularFile(const QString& path)
{
    struct stat status;
    return ::lstat(FileNameBytes(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

qint64 FileSize(const QString& path)
{
    struct stat status;
    // An empty file gives 0 as well, so 0 alone does not tell that the path leads nowhere.
    return ::stat(FileNameBytes(path).constData(), &status) == 0 ? qint64(status.st_size) : 0;
}

QStringList FolderNames(const QString& folder)
{
    std::vector<QByteArray> names;
    if (DIR* listing = ::opendir(FileNameBytes(folder).constData())) {
        while (const dirent* entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        ::closedir(listing);
    }
    // Sorted before decoding, because UTF-16 orders differently: U+1F600 starts with the unit
    // D83D, below U+FF5E, yet its first byte F0 is above EF.
    std::sort(names.begin(), names.end());
    QStringList decoded;
    for (const QByteArray& name : names) {
        decoded.append(FileNameFromBytes(name));
    }
    return decoded;
}
