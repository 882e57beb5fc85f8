#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Programs that a test runs as nobody, the user who owns nothing (root writes anywhere, and no limit on processes
// binds it). Nobody cannot reach a build in root's home (mode 700), so the programs are copied into a folder of
// their own that anyone may read, each with the program's modules beside it, where the program looks for them
// first.
class NobodysCopies {
public:
    explicit NobodysCopies(const QStringList& programs)
    {
        if (::geteuid() != 0) {
            unavailable_ = QStringLiteral("only root can be nobody");
            return;
        }
        setpriv_ = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv_.isEmpty()) {
            unavailable_ = QStringLiteral("setpriv is needed to be nobody");
            return;
        }
        if (!folder_.isValid()) {
            unavailable_ = QStringLiteral("no folder for the copies: %1").arg(folder_.errorString());
            return;
        }
        const QDir folder(folder_.path());
        const QFileDevice::Permissions anyoneRuns = QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::ExeOther;
        QFile::setPermissions(folder.path(), anyoneRuns);
        QStringList files;
        for (const QString& program : programs) {
            files << program;
            // A program of the build tree finds its modules beside it or in the folder above (see ProgramModule).
            const QDir beside = QFileInfo(program).absoluteDir();
            for (const QDir& place : {beside, QDir(beside.filePath(QStringLiteral("..")))}) {
                for (const QFileInfo& module :
                     place.entryInfoList({QStringLiteral("libiceberg_*.so")}, QDir::Files, QDir::Name)) {
                    files << module.absoluteFilePath();
                }
            }
        }
        for (const QString& file : files) {
            const QString copy = folder.filePath(QFileInfo(file).fileName());
            if (QFileInfo::exists(copy)) {
                continue;
            }
            if (!QFile::copy(file, copy) || !QFile::setPermissions(copy, anyoneRuns)) {
                unavailable_ = QStringLiteral("%1 could not be copied for nobody").arg(file);
                return;
            }
        }
        struct statvfs fileSystem {};
        if (::statvfs(QFile::encodeName(folder.path()).constData(), &fileSystem) == 0
            && (fileSystem.f_flag & ST_NOEXEC) != 0) {
            unavailable_ = QStringLiteral("%1 is on a file system that runs no program (noexec)").arg(folder.path());
            return;
        }
        // The copies are of no use where nobody cannot walk to them (a TMPDIR in root's home).
        for (QDir up(folder.path()); !up.isRoot(); up.cdUp()) {
            struct stat status {};
            if (::stat(QFile::encodeName(up.path()).constData(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) {
                unavailable_ = QStringLiteral("nobody cannot reach %1 (TMPDIR)").arg(up.path());
                return;
            }
        }
    }

    NobodysCopies(const NobodysCopies&) = delete;
    NobodysCopies& operator=(const NobodysCopies&) = delete;

    // Why nothing can be run as nobody here; empty when it can.
    const QString& unavailable() const { return unavailable_; }

    // The copy of program, one of those given.
    QString copy(const QString& program) const { return QDir(folder_.path()).filePath(QFileInfo(program).fileName()); }

    // The command that runs what follows it as nobody, its program first.
    QStringList asNobody() const
    {
        return {setpriv_, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                QStringLiteral("--clear-groups")};
    }

private:
    QTemporaryDir folder_;
    QString setpriv_;
    QString unavailable_;
};
