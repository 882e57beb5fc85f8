/*
 * Runs the iceberg-render binary as a child process under conditions that make it fail, and
 * compares its status, its standard error and the folder's contents with what is expected. Most
 * faults are rows of one table: a row prepares a fresh folder, Snapshot records it, run starts the
 * program with the chosen output and memory limit, and a second Snapshot must equal the first. The
 * later tests cover outcomes that depend on the machine, where success and a reported failure are
 * both accepted, but a half-done state is not.
 */
#include "support/Arguments.h"
#include "support/NobodysCopies.h"

#include <gtest/gtest.h>

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iostream>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// iceberg-render where things go wrong: a full disk, a full or closed standard output, a folder it may not write,
// links, a terminal, a name that is not UTF-8, too little memory, signals at any moment. For each, the status, the
// message and every file before and after.
namespace {
const QString Program = QStringLiteral(ICEBERG_BINARY_DIR "/iceberg-render");
const QByteArray Advice = "Try 'iceberg-render --help'.";

// Where the program's standard output leads. Only Read and Terminal bring back what was written
// there; for the other two Outcome::out stays empty whatever the program does.
enum class Output { Read, DevFull, ClosedPipe, Terminal };

struct Outcome {
    // Stays -1 when a signal killed the program, which keeps that apart from an exit code such as
    // 141 that the program returned itself.
    int status = -1;
    QByteArray err;
    QByteArray out;
};

// Every name in a folder as its bytes, with a file's contents or a link's target.
using Folder = QMap<QByteArray, QByteArray>;

// Looks at one level only: a subfolder appears by its name with empty contents, so the table test
// takes a second snapshot of "full". A folder that cannot be opened gives an empty map, so one
// that is absent both before and after compares equal.
Folder Snapshot(const QString& path)
{
    Folder folder;
    const QByteArray base = QFile::encodeName(path);
    DIR* listing = ::opendir(base.constData());
    if (listing == nullptr) {
        return folder;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        const QByteArray full = base + '/' + name;
        char target[4096];
        // readlink fails on whatever is not a link, so its result also serves as the test for one.
        // The target is recorded and not followed, which keeps a link to a device or a loop of
        // links from being opened. It writes no terminating zero, hence the explicit length.
        const ssize_t length = ::readlink(full.constData(), target, sizeof target);
        if (length >= 0) {
            folder[name] = "-> " + QByteArray(target, int(length));
            continue;
        }
        // By the name's bytes, which Qt cannot always give.
        const int fd = ::open(full.constData(), O_RDONLY | O_NONBLOCK);
        QByteArray contents;
        char chunk[65536];
        // A fifo without a writer gives end of file at once because it was opened with O_NONBLOCK;
        // without that flag the open itself would wait for a writer. Reading a folder fails, so it
        // too is kept as empty, as is a name that could not be opened.
        for (ssize_t length = 0; fd >= 0 && (length = ::read(fd, chunk, sizeof chunk)) > 0;) {
            contents.append(chunk, int(length));
        }
        if (fd >= 0) {
            ::close(fd);
        }
        folder[name] = contents;
    }
    ::closedir(listing);
    return folder;
}

std::string Names(const Folder& folder)
{
    return QByteArrayList(folder.keys()).join(' ').toStdString();
}

// Gives a test a temporary folder and the means to fill it and to run a program inside it. The
// folder is an ordinary member that the table test swaps for a fresh one per row, so path, put and
// run look it up at each call and must not keep an earlier path.
class IcebergRenderFaultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(Program).isExecutable()) << Program.toStdString();
        ASSERT_TRUE(folder.isValid());
    }

    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }

    void put(const char* name, const QByteArray& contents) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // Starts the program in the test's folder, waits for it to end and collects the outcome. The
    // memory limit is in bytes of address space, and 0 means none. Output is chosen before the
    // start, because both the redirections and the child's modifier have to be in place by then.
    Outcome run(const QString& program, const QStringList& arguments, Output output = Output::Read,
                rlim_t memoryLimit = 0) const
    {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        int terminal = -1;
        if (output == Output::DevFull) {
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
        } else if (output == Output::Terminal) {
            // O_NOCTTY keeps the new terminal from becoming the test's controlling one. O_NONBLOCK
            // lets the read after the run return at once when the program wrote nothing. The other
            // side can be opened only after grantpt and unlockpt, so its name is handed to the
            // process last.
            terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
            EXPECT_GE(terminal, 0);
            ::grantpt(terminal);
            ::unlockpt(terminal);
            process.setStandardOutputFile(QString::fromLocal8Bit(::ptsname(terminal)));
        }
        // A pipe whose reading end is closed before the program starts, as for "| head -c 10" once head is gone.
        int pipeEnds[2] = {-1, -1};
        if (output == Output::ClosedPipe) {
            EXPECT_EQ(::pipe(pipeEnds), 0);
            ::close(pipeEnds[0]);
        }
        const int writingEnd = pipeEnds[1];
        // This runs in the child between fork and exec, so the limit binds the program and not the
        // test. Keep it to plain system calls on values captured by copy: other threads' locks may
        // be held at the fork. QProcess has already set up its own redirections by then, so dup2
        // has the last word on standard output.
        process.setChildProcessModifier([memoryLimit, writingEnd] {
            if (memoryLimit != 0) {
                // The soft and the hard limit are both set, so an unprivileged program cannot
                // raise its own again.
                const rlimit limit{memoryLimit, memoryLimit};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            if (writingEnd >= 0) {
                ::dup2(writingEnd, STDOUT_FILENO);
            }
        });
        process.start(program, arguments);
        // EXPECT and not ASSERT, here and above: ASSERT returns without a value, which a method
        // that returns an Outcome does not allow.
        EXPECT_TRUE(process.waitForStarted());
        // The child has its own copy once it has started. Closed any earlier, there would be
        // nothing left for dup2 to duplicate.
        if (writingEnd >= 0) {
            ::close(writingEnd);
        }
        EXPECT_TRUE(process.waitForFinished(120000));
        Outcome result;
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.err = process.readAllStandardError();
        if (output == Output::Read) {
            result.out = process.readAllStandardOutput();
        }
        if (terminal >= 0) {
            // A short buffer will do, since the caller only asks whether anything was written. A
            // failed read, as when nothing is waiting, counts as no output.
            char buffer[256];
            const ssize_t length = ::read(terminal, buffer, sizeof buffer);
            result.out = length > 0 ? QByteArray(buffer, int(length)) : QByteArray();
            ::close(terminal);
        }
        return result;
    }

    QTemporaryDir folder;
};

// Each row says how to set the scene, what to run and what must come of it; the loop at the end
// treats the rows alike. A new fault usually needs only a row. Its files belong in the test's
// folder or in "full", the two places that are compared.
TEST_F(IcebergRenderFaultsTest, EachFaultIsToldInOneLineAndChangesNoFile)
{
    const QByteArray precious = "precious";
    struct Case {
        const char* name;
        // Called after the fresh folder is in place, so paths made inside it point there. A text
        // returned here skips this row alone and leaves the others running.
        std::function<QString()> prepare; // why the case cannot be had here, or empty
        std::initializer_list<const char*> arguments;
        Output output;
        bool asNobody;
        rlim_t memoryLimit;
        int status;
        const char* message; // in the one line of the message; nullptr for none
        bool usage; // followed by the advice
    };
    // Declared before the table because some rows' prepare functions hold a reference to it, and
    // the loop uses it again to build the command.
    const NobodysCopies nobody({Program});
    const Case cases[] = {
        {"a full disk",
         [this] {
             QDir(folder.path()).mkdir(QStringLiteral("full"));
             // Half of the scene's file, about 260 KB.
             if (::mount("tmpfs", QFile::encodeName(path("full")).constData(), "tmpfs", 0, "size=128k") != 0) {
                 return QStringLiteral("no tmpfs of our own: ") + QString::fromUtf8(std::strerror(errno));
             }
             // Written after the mount: a file put there earlier would be hidden beneath the new
             // file system, and the program would find no old picture to preserve.
             put("full/s.png", "precious");
             return QString();
         },
         {"--preset", "1", "--scene", "full/s.png"},
         Output::Read,
         false,
         0,
         2,
         "--scene 'full/s.png': cannot write: No space left on device",
         false},
        {"a full standard output",
         [this] {
             // The preview could be written without trouble, but the scene fails. The old p.png
             // must survive, so no output may be replaced while another can still fail.
             put("p.png", "precious");
             return QString();
         },
         {"--scene", "-", "--preview", "p.png"},
         Output::DevFull,
         false,
         0,
         2,
         "--scene '-': cannot write: No space left on device",
         false},
        {"a closed pipe",
         [this] {
             // 141 is 128 + 13, the number of SIGPIPE. The program has to exit with that code
             // itself, since death by the signal would be read as -1. It also stays silent, hence
             // no message.
             put("p.png", "precious");
             return QString();
         },
         {"--scene", "-", "--preview", "p.png"},
         Output::ClosedPipe,
         false,
         0,
         141,
         nullptr,
         false},
        {"a folder that a normal user may not write",
         [this, &nobody] {
             if (!nobody.unavailable().isEmpty()) {
                 return QStringLiteral("needs a normal user: ") + nobody.unavailable();
             }
             // A temporary folder is open to its owner alone at first. The other user needs
             // reading and entering to reach the fault under test, and must lack only writing.
             QFile::setPermissions(folder.path(),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                       | QFileDevice::ReadOther | QFileDevice::ExeOther);
             put("p.png", "precious");
             return QString();
         },
         {"--preview", "p.png"},
         Output::Read,
         true,
         0,
         2,
         "--preview 'p.png': cannot write: Permission denied",
         false},
        // A control character in a name would split the one line, or move the terminal's cursor.
        {"a name with a newline in a folder that a normal user may not write",
         [this, &nobody] {
             if (!nobody.unavailable().isEmpty()) {
                 return QStringLiteral("needs a normal user: ") + nobody.unavailable();
             }
             QFile::setPermissions(folder.path(),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                       | QFileDevice::ReadOther | QFileDevice::ExeOther);
             return QString();
         },
         {"--scene", "a\nb.png"},
         Output::Read,
         true,
         0,
         2,
         "--scene $'a\\nb.png': cannot write: Permission denied",
         false},
        {"a name with an escape and a tab in a folder that is not there",
         [] { return QString(); },
         {"--preview", "none/\x1b[2J\tp.png"},
         Output::Read,
         false,
         0,
         2,
         "--preview $'none/\\E[2J\\tp.png': cannot write: No such file or directory",
         false},
        {"a link to a device",
         [this] {
             QFile::link(QStringLiteral("/dev/full"), path("device.png"));
             return QString();
         },
         {"--scene", "device.png"},
         Output::Read,
         false,
         0,
         2,
         "--scene 'device.png': cannot write: not a regular file",
         false},
        {"an alias of the scene's file",
         [this] {
             // The link's target is relative, so it leads to p5.png beside it. Comparing the two
             // names as text would miss that; the message names the file that both lead to.
             put("p5.png", "precious");
             QFile::link(QStringLiteral("p5.png"), path("alias.png"));
             return QString();
         },
         {"--scene", "p5.png", "--preview", "alias.png"},
         Output::Read,
         false,
         0,
         2,
         "--scene and --preview name the same file 'p5.png'",
         true},
        {"a fifo among the variations' files, told before the drawing",
         [this] {
             QDir(folder.path()).mkdir(QStringLiteral("variations"));
             ::mkfifo(QFile::encodeName(path("variations/variation-2.png")).constData(), 0600);
             return QString();
         },
         {"--variations", "3", "--radius", "0.1", "--scene-dir", "variations"},
         Output::Read,
         false,
         0,
         2,
         "--scene-dir 'variations/variation-2.png': not a regular file",
         false},
        // The variations' folder is "full", which is compared as the test's folder is, here without a mount.
        {"a link among the variations' files, which would lead the variation elsewhere",
         [this] {
             QDir(folder.path()).mkdir(QStringLiteral("full"));
             put("sheet.png", "precious");
             // The target does not exist. If the link were followed, full/stolen.png would appear
             // and the second snapshot of "full" would show it.
             QFile::link(QStringLiteral("stolen.png"), path("full/variation-2.png"));
             return QString();
         },
         {"--quality", "low", "--variations", "3", "--scene", "sheet.png", "--scene-dir", "full"},
         Output::Read,
         false,
         0,
         2,
         "--scene-dir 'full/variation-2.png': not a regular file",
         false},
        {"a fifo among the variations' files, beside a sheet that stays",
         [this] {
             QDir(folder.path()).mkdir(QStringLiteral("full"));
             // The first two variations have nothing in their way. Neither they nor a new sheet
             // may be left behind when the third is refused.
             put("sheet.png", "precious");
             ::mkfifo(QFile::encodeName(path("full/variation-3.png")).constData(), 0600);
             return QString();
         },
         {"--quality", "low", "--variations", "3", "--scene", "sheet.png", "--scene-dir", "full"},
         Output::Read,
         false,
         0,
         2,
         "--scene-dir 'full/variation-3.png': not a regular file",
         false},
        {"a disk with room for the variations' files or the sheet, not for both",
         [this] {
             QDir(folder.path()).mkdir(QStringLiteral("full"));
             // Three variations at low quality take about 790 KB, their sheet as much.
             if (::mount("tmpfs", QFile::encodeName(path("full")).constData(), "tmpfs", 0, "size=1200k") != 0) {
                 return QStringLiteral("no tmpfs of our own: ") + QString::fromUtf8(std::strerror(errno));
             }
             // About 790 KB fit into 1200 KB, twice that does not. So the failure comes with part
             // of the output already on the disk, and the snapshot of "full" demands that this
             // part is gone again.
             put("full/sheet.png", "precious");
             return QString();
         },
         {"--quality", "low", "--variations", "3", "--scene", "full/sheet.png", "--scene-dir", "full"},
         Output::Read,
         false,
         0,
         2,
         "--scene 'full/sheet.png': cannot write: No space left on device",
         false},
        {"the picture read for c among the variations' files",
         [this] {
             QDir(folder.path()).mkdir(QStringLiteral("full"));
             // The program draws its own input, because --from needs a picture that carries its
             // parameters. The file has the name of the second variation, so writing the
             // variations would overwrite the picture being read.
             const Outcome drawn = run(Program, ArgumentsOf({"--quality", "low", "--scene", "full/variation-2.png"}));
             return drawn.status == 0 ? QString() : QStringLiteral("no picture to read: ") + QString::fromUtf8(drawn.err);
         },
         {"--from", "full/variation-2.png", "--variations", "3", "--scene-dir", "full"},
         Output::Read,
         false,
         0,
         2,
         "--from 'full/variation-2.png' is one of the variations of --scene-dir 'full'",
         true},
        {"a batch file among the batch's scenes",
         [this] {
             QDir(folder.path()).mkdir(QStringLiteral("full"));
             // The file bears the name that its own line leads to: the line gives no scale, which
             // then is 1, as in scale=1.png. Writing the scene would replace the batch file.
             put("full/cx=0.1_cy=0.2_quality=low_scale=1.png", "iceberg:cx=0.1;cy=0.2;quality=low\n");
             return QString();
         },
         {"--batch", "full/cx=0.1_cy=0.2_quality=low_scale=1.png", "--scene-dir", "full"},
         Output::Read,
         false,
         0,
         2,
         "--batch 'full/cx=0.1_cy=0.2_quality=low_scale=1.png' is one of the scenes of --scene-dir 'full'",
         false},
        {"a batch's folder that a normal user may not write, told before a drawing too large for the memory",
         [this, &nobody] {
#ifdef ICEBERG_SANITIZED
             return QStringLiteral("AddressSanitizer needs more address space than the limit");
#endif
             if (!nobody.unavailable().isEmpty()) {
                 return QStringLiteral("needs a normal user: ") + nobody.unavailable();
             }
             QFile::setPermissions(folder.path(),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                       | QFileDevice::ReadOther | QFileDevice::ExeOther);
             put("b.txt", "iceberg:cx=0.1;cy=0.2;quality=low;scale=16\n");
             // The batch file must be readable by the other user, or the run would end over
             // reading it and never reach the folder. The memory limit would stop the drawing as
             // well, so the message shows which of the two was checked first.
             QFile::setPermissions(path("b.txt"), QFileDevice::ReadOwner | QFileDevice::ReadOther);
             return QString();
         },
         {"--batch", "b.txt", "--scene-dir", "."},
         Output::Read,
         true,
         rlim_t(600) << 20,
         2,
         "--scene-dir './cx=0.1_cy=0.2_quality=low_scale=16.png': Permission denied",
         false},
        {"a frames folder that is a fifo",
         [this] {
             ::mkfifo(QFile::encodeName(path("fr")).constData(), 0600);
             return QString();
         },
         {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "0.2", "--quality", "low", "--frames",
          "fr"},
         Output::Read,
         false,
         0,
         2,
         "--frames 'fr': cannot make the folder: Not a directory",
         false},
        {"a frames folder that is a loop of links",
         [this] {
             // The link names itself, so resolving it never ends in a folder. Snapshot copes
             // because it records a link's target without following it.
             QFile::link(QStringLiteral("fr"), path("fr"));
             return QString();
         },
         {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "0.2", "--quality", "low", "--frames",
          "fr"},
         Output::Read,
         false,
         0,
         2,
         "--frames 'fr': cannot make the folder: Not a directory",
         false},
        {"a terminal for standard output",
         [] { return QString(); },
         {"--scene", "-"},
         Output::Terminal,
         false,
         0,
         2,
         "--scene '-': standard output is a terminal",
         false},
        {"too little memory",
         [] {
#ifdef ICEBERG_SANITIZED
             return QStringLiteral("AddressSanitizer needs more address space than the limit");
#else
             // The limit is 600 x 1048576 = 629145600 bytes, below the 661 MB that the message
             // says the scene needs, so the run cannot succeed.
             return QString();
#endif
         },
         {"--scale", "16", "--scene", "big.png"},
         Output::Read,
         false,
         rlim_t(600) << 20,
         2,
         "the scene at scale 16, 9808 x 7120 pixels, needs 661 MB of memory, more than there is",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir fresh;
        ASSERT_TRUE(fresh.isValid());
        // From here on the member is this row's folder, and fresh holds the fixture's own.
        // Swapping back at the end of the row leaves this row's folder in fresh, whose destructor
        // then removes it.
        std::swap(folder, fresh);
        const QString unavailable = c.prepare();
        if (!unavailable.isEmpty()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << unavailable.toStdString() << '\n';
            // Swapped back here too, since continue passes over the swap at the end of the loop.
            std::swap(folder, fresh);
            continue;
        }
        // Taken after prepare, so that the files it made count as the state to preserve.
        const Folder before = Snapshot(folder.path());
        const Folder beforeFull = Snapshot(path("full"));
        QStringList arguments = ArgumentsOf(c.arguments);
        QString program = Program;
        if (c.asNobody) {
            // The command becomes the words that switch the user, then the path of the program's
            // copy, then the row's arguments. QProcess wants the program apart from its arguments,
            // so the first word is taken off again.
            arguments = nobody.asNobody() + QStringList{nobody.copy(Program)} + arguments;
            program = arguments.takeFirst();
        }
        const Outcome result = run(program, arguments, c.output, c.memoryLimit);
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        if (c.message == nullptr) {
            EXPECT_EQ(result.err.toStdString(), "");
        } else {
            const QByteArray expected = "iceberg-render: " + QByteArray(c.message);
            // Only the start is compared, so a message may go on after the expected words. The
            // count of newlines below still holds it to one line, or two with the advice.
            EXPECT_TRUE(result.err.startsWith(expected)) << result.err.toStdString();
            EXPECT_EQ(result.err.count('\n'), c.usage ? 2 : 1) << result.err.toStdString();
            EXPECT_EQ(result.err.contains(Advice), c.usage) << result.err.toStdString();
        }
        EXPECT_TRUE(result.out.isEmpty()) << result.out.size() << " bytes on standard output";
        EXPECT_EQ(Snapshot(folder.path()), before) << Names(Snapshot(folder.path()));
        // Must come before the unmount, which takes the contents of a mounted "full" away, and the
        // unmount before the folder is removed. Rows that mounted nothing let the unmount fail,
        // and its result is not looked at.
        EXPECT_EQ(Snapshot(path("full")), beforeFull) << Names(Snapshot(path("full")));
        ::umount2(QFile::encodeName(path("full")).constData(), MNT_DETACH);
        std::swap(folder, fresh);
    }
}

// Under a limit on the address space near what a drawing at scale 4 needs, which depends on the workers' stacks and
// so on the cores, the run ends either with the picture or with the one line that names the memory, never waits.
TEST_F(IcebergRenderFaultsTest, AnAddressSpaceNearTheNeedEndsWithThePictureOrOneLine)
{
#ifdef ICEBERG_SANITIZED
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limits";
#endif
    for (const rlim_t megabytes : {250, 310}) {
        SCOPED_TRACE(testing::Message() << megabytes << " MB");
        const Outcome result
            = run(Program, ArgumentsOf({"--scale", "4", "--scene", "s.png"}), Output::Read, megabytes << 20);
        // Either end is right, as which one comes depends on the machine. What is checked is that
        // each is complete: a whole picture and no words, or the exact message and no file.
        if (result.status == 0) {
            EXPECT_EQ(result.err.toStdString(), "");
            // At scale 1 the scene is 613 x 445 pixels, so scale 4 gives 613 x 4 = 2452 by 445 x 4
            // = 1780.
            EXPECT_EQ(QImage(path("s.png")).size(), QSize(2452, 1780));
        } else {
            EXPECT_EQ(result.status, 2);
            EXPECT_EQ(result.err.toStdString(),
                      "iceberg-render: the scene at scale 4, 2452 x 1780 pixels, needs 162 MB "
                      "of memory, more than there is\n");
            EXPECT_FALSE(QFile::exists(path("s.png")));
        }
        // Otherwise a picture drawn under the first limit would still be there when the second run
        // fails, and the check that no file exists would blame the wrong run.
        QFile::remove(path("s.png"));
    }
}

// The name's bytes as given, not two replacement characters.
TEST_F(IcebergRenderFaultsTest, ANameThatIsNotUtf8IsWrittenUnderItsOwnBytes)
{
    // Arguments pass through QString, which cannot carry these two bytes, so printf makes them in
    // the shell from their octal values. Program arrives as $0, and exec puts it in the shell's
    // place, so the status is the program's own.
    const Outcome result
        = run(QStringLiteral("/bin/sh"),
              {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --preview \"$(printf '\\377\\376.png')\""), Program});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    const Folder after = Snapshot(folder.path());
    // Comparing the whole list of names also shows that no temporary file was left beside the
    // picture.
    ASSERT_EQ(after.keys(), QByteArrayList{QByteArray("\xff\xfe.png")}) << Names(after);
    EXPECT_EQ(QImage::fromData(after.first()).size(), QSize(149, 149));
    ::unlink((QFile::encodeName(folder.path()) + "/\xff\xfe.png").constData());
}

// Under a limit on the address space, x264 and libvpx fail wherever their buffers no longer fit, at the start or in
// the middle, and say so themselves (x264 straight to standard error): a run ends with its video, or with the
// program's one line alone, status 2 and no file.
TEST_F(IcebergRenderFaultsTest, AVideoUnderAMemoryLimitEndsWithItOrOneLine)
{
#ifdef ICEBERG_SANITIZED
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limits";
#endif
    for (const char* suffix : {"mp4", "webm"}) {
        for (const int megabytes : {400, 500, 600, 800}) {
            SCOPED_TRACE(testing::Message() << suffix << " under " << megabytes << " MB");
            const QString name = QStringLiteral("v.") + QLatin1String(suffix);
            // 0.2 seconds at 10 frames a second make two frames, which keeps the eight runs short
            // while the frames at scale 4 are large enough to press against the limits.
            const Outcome result = run(Program,
                                       ArgumentsOf({"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds",
                                                    "0.2", "--fps", "10", "--scale", "4", "--video"})
                                           + QStringList{name},
                                       Output::Read, rlim_t(megabytes) << 20);
            if (result.status == 0) {
                EXPECT_TRUE(QFileInfo(folder.filePath(name)).size() > 0);
                EXPECT_EQ(result.err.toStdString(), "");
                // The folder has to be empty again before the next run, because a failing run is
                // checked against an empty snapshot.
                QFile::remove(folder.filePath(name));
                continue;
            }
            EXPECT_EQ(result.status, 2);
            EXPECT_TRUE(result.err.startsWith("iceberg-render: --video '" + name.toUtf8() + "': "))
                << result.err.toStdString();
            EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
            EXPECT_FALSE(result.err.contains(Advice)) << result.err.toStdString();
            // Stricter than looking for the video's name: a partial file under any other name
            // would fail this as well.
            EXPECT_EQ(Snapshot(folder.path()), Folder()) << Names(Snapshot(folder.path()));
        }
    }
}

// A signal at any moment, also during the commits: either every picture is written and the status is 0, or the
// status is the signal's and every file is as it was.
TEST_F(IcebergRenderFaultsTest, ASignalAtAnyMomentLeavesAllTheFilesOrNone)
{
#ifdef ICEBERG_SANITIZED
    GTEST_SKIP() << "many runs, slow under the sanitizers";
#endif
    const int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
    int stopped = 0;
    int finished = 0;
    // A fixed seed repeats the same sequence of draws, but where a signal lands in the run still
    // depends on the machine's speed.
    QRandomGenerator random(14);
    // The signals are spread over twice the longest of three whole runs on this machine now, however loaded: a
    // machine that gets busier meanwhile still leaves some runs to finish.
    qint64 longest = 0;
    for (int run = 0; run < 3; ++run) {
        QProcess whole;
        whole.setWorkingDirectory(folder.path());
        QElapsedTimer clock;
        clock.start();
        whole.start(Program, ArgumentsOf({"--quality", "low", "--scene", "s.png", "--preview", "p.bmp"}));
        ASSERT_TRUE(whole.waitForFinished(60000));
        ASSERT_EQ(whole.exitCode(), 0);
        // Nanoseconds divided by 1000 give microseconds, the unit that usleep takes below.
        longest = std::max(longest, clock.nsecsElapsed() / 1000);
    }
    // If the longest run took 400 ms, the delays range over 800000 microseconds, so roughly half
    // of the signals come after the program has ended. The floor of 50000 keeps some spread on a
    // very fast machine.
    const quint32 spread = quint32(std::max<qint64>(longest * 2, 50000));
    for (int attempt = 0; attempt < 30; ++attempt) {
        // 30 attempts over three signals give each of them ten.
        const int signal = stopSignals[attempt % 3];
        SCOPED_TRACE(testing::Message() << "attempt " << attempt << ", signal " << signal);
        // Written anew for each attempt, since a run that finished has replaced both. The texts
        // are no images, so an old file cannot pass for a new picture.
        put("s.png", "old scene");
        put("p.bmp", "old preview");
        const Folder before = Snapshot(folder.path());
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(Program, ArgumentsOf({"--quality", "low", "--scene", "s.png", "--preview", "p.bmp"}));
        // Also needed for the kill below: before the start processId is 0, and kill with 0 would
        // signal the test's own process group.
        ASSERT_TRUE(process.waitForStarted());
        // Spread over the whole run, its start and its writes included.
        QThread::usleep(random.bounded(spread));
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        const Folder after = Snapshot(folder.path());
        // A signal before the program's main has begun ends it as the signal's default does.
        if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
            ++finished;
            // The names must be the same two, so no temporary file may remain; the contents have
            // changed and are checked as pictures instead.
            EXPECT_EQ(after.keys(), before.keys()) << Names(after);
            EXPECT_EQ(QImage::fromData(after.value("s.png")).size(), QSize(613, 445));
            EXPECT_EQ(QImage::fromData(after.value("p.bmp")).size(), QSize(149, 149));
        } else {
            ++stopped;
            // Killed by the signal's default action, a process has no exit code to compare. The
            // files must be untouched in that case too.
            if (process.exitStatus() == QProcess::NormalExit) {
                // The shell's convention: 130 for SIGINT (2), 143 for SIGTERM (15) and 129 for
                // SIGHUP (1).
                EXPECT_EQ(process.exitCode(), 128 + signal);
            }
            // Compares contents and not just names, so one replaced picture beside one old one is
            // caught, as is a leftover temporary file.
            EXPECT_EQ(after, before) << Names(after);
        }
    }
    // Both ends were met: a test that only ever stopped early, or never, would prove little.
    EXPECT_GT(stopped, 0);
    EXPECT_GT(finished, 0);
}
}
