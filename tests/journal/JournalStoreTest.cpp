/*
 * Checks the journal against real database files in temporary folders, at two levels. JournalStore
 * is called directly and reports through return values and a problem text; Journal does its work
 * on a thread of its own, so the tests call waitForRecords before they ask for its state or count
 * its signals. Situations that need a second process, another user, a kill or a limited file size
 * are made by starting this same program again with one disabled child case, which gets the
 * journal's path through the environment. The parent then judges the child's exit code and output,
 * or opens the file the child left behind.
 */
#include "journal/Journal.h"
#include "journal/JournalStore.h"
#include "journal/FilledJournal.h"

#include "support/NobodysCopies.h"
#include "support/FileContents.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <csignal>
#include <cstdint>

#include <sys/resource.h>
#include <unistd.h>

namespace {
// Carries the journal's path from a parent test to its child. A child case that finds it unset or
// empty skips itself, so running the disabled tests by hand does no harm.
const char* const ChildPathVariable = "ICEBERG_JOURNAL_CHILD";
// Two children write this many each, 300 scenes without a star between them. That total must stay
// within JournalStore::KeptScenes, or the store would drop the oldest and the parent's count would
// fail.
constexpr int ChildScenes = 150;

// A recipe that differs for each pair of numbers, as they become cx and cy: (0, 3) gives
// cx=0;cy=3. Tests compare it to tell which scene, and which process's, they got back.
QString recipeNumber(int process, int number)
{
    return QStringLiteral("iceberg:cx=%1;cy=%2;quality=high;scale=1").arg(process).arg(number);
}

// The same test program again, running one child case in the environment given.
// command is the program and what comes before it, if anything.
QProcess* startChild(const char* test, const QProcessEnvironment& environment,
                     const QStringList& command = {QCoreApplication::applicationFilePath()})
{
    // The process has no parent object, so the caller owns it; the tests hold it in a unique_ptr.
    // Destroying a QProcess that still runs kills it, so a failed assertion leaves no child
    // behind.
    auto* child = new QProcess;
    child->setProcessEnvironment(environment);
    QStringList arguments = command;
    // The child cases have names that gtest skips unless told otherwise, and the filter picks
    // exactly one of them, which is why parents can look for "1 test" in the output.
    arguments << QStringLiteral("--gtest_also_run_disabled_tests")
              << QStringLiteral("--gtest_filter=JournalStoreTest.%1").arg(QLatin1String(test));
    // start takes the list by reference, so it sees it without the program that takeFirst removed,
    // whichever argument is evaluated first. With a longer command the first word is the program
    // and the test program becomes one of its arguments.
    child->start(arguments.takeFirst(), arguments);
    return child;
}
}

// The bound on kept scenes counts those without a star, and starred ones stay on top of it. Also
// walks between neighbours across the gaps that trimming and deleting leave.
TEST(JournalStoreTest, KeepsTheNewestScenesAndEveryFavourite)
{
    QTemporaryDir folder;
    JournalStore store;
    ASSERT_EQ(store.open(folder.filePath(QStringLiteral("journal.sqlite"))).problem.toStdString(), "");
    QString problem;
    // Ids run from 1 to KeptScenes + 5. With 1 and 3 starred, the unstarred 2, 4 and 5 are
    // dropped, which leaves 6 to KeptScenes + 5, exactly KeptScenes scenes, and the two favourites
    // after them.
    const int recorded = JournalStore::KeptScenes + 5;
    for (int number = 1; number <= recorded; ++number) {
        ASSERT_TRUE(store.record(recipeNumber(0, number), number, QByteArray("png"), problem)) << problem.toStdString();
        // The star is given right after recording, while the scene is certain to be there; given
        // after the loop, it would come too late. A fresh journal numbers from 1, so number serves
        // as the id.
        if (number == 1 || number == 3) {
            ASSERT_TRUE(store.setFavourite(number, true, problem)) << problem.toStdString();
        }
    }
    const std::vector<JournalEntry> kept = store.entries(false, problem);
    ASSERT_EQ(kept.size(), std::size_t(JournalStore::KeptScenes + 2));
    EXPECT_EQ(kept.front().recipe, recipeNumber(0, recorded)); // newest first
    EXPECT_EQ(kept[JournalStore::KeptScenes - 1].id, 6);
    EXPECT_EQ(kept[JournalStore::KeptScenes].id, 3);
    EXPECT_EQ(kept.back().id, 1);
    const std::vector<JournalEntry> favourites = store.entries(true, problem);
    ASSERT_EQ(favourites.size(), 2u);
    EXPECT_TRUE(favourites[0].favourite && favourites[1].favourite);

    const std::optional<JournalEntry> removed = store.remove(3, problem);
    ASSERT_TRUE(removed) << problem.toStdString();
    EXPECT_EQ(removed->recipe, recipeNumber(0, 3));
    EXPECT_TRUE(removed->favourite);
    EXPECT_EQ(removed->thumbnail, QByteArray("png"));
    // True asks for the older neighbour, false for the newer. With 3 deleted, the next older scene
    // after 6 is 1, and back from 1 it is 6; the newest scene has no newer one and gives an empty
    // result.
    EXPECT_EQ(store.neighbour(6, true, problem)->id, 1);
    EXPECT_EQ(store.neighbour(1, false, problem)->id, 6);
    EXPECT_FALSE(store.neighbour(recorded, false, problem));
}

// A scene deleted comes back whole under its own id, also the newest one after a newer scene was recorded
// meanwhile: ids are never given twice, so no scene has taken it.
TEST(JournalStoreTest, ADeletedSceneIsPutBackAsItWas)
{
    QTemporaryDir folder;
    JournalStore store;
    ASSERT_EQ(store.open(folder.filePath(QStringLiteral("journal.sqlite"))).problem.toStdString(), "");
    QString problem;
    for (int number = 1; number <= 3; ++number) {
        // Each thumbnail ends in its scene's digit, so that "png3" below proves that the scene got
        // its own picture back and not another's.
        ASSERT_TRUE(store.record(recipeNumber(0, number), number, QByteArray("png") + char('0' + number), problem));
    }
    ASSERT_TRUE(store.setFavourite(3, true, problem));
    const std::optional<JournalEntry> removed = store.remove(3, problem);
    ASSERT_TRUE(removed) << problem.toStdString();
    // Deleting what is no longer there gives an empty result with an empty problem, which sets it
    // apart from a database that failed.
    EXPECT_FALSE(store.remove(3, problem));
    EXPECT_EQ(problem.toStdString(), "");
    const std::optional<std::int64_t> newer = store.record(recipeNumber(0, 4), 4, QByteArray(), problem);
    ASSERT_TRUE(newer);
    // Scene 3 was the highest id and is gone; SQLite's plain row ids would hand out 3 again here,
    // and putBack would then find its place taken.
    EXPECT_EQ(*newer, 4);

    ASSERT_EQ(store.putBack(*removed).toStdString(), "");
    const std::vector<JournalEntry> kept = store.entries(false, problem);
    ASSERT_EQ(kept.size(), 4u);
    // The order is now 4, 3, 2, 1: the scene returns to its old place and does not come first as a
    // new one would.
    EXPECT_EQ(kept[1].id, 3);
    EXPECT_EQ(kept[1].recipe, recipeNumber(0, 3));
    EXPECT_EQ(kept[1].drawnAt, 3);
    EXPECT_EQ(kept[1].thumbnail, QByteArray("png3"));
    EXPECT_TRUE(kept[1].favourite);
    // Put back twice, it is refused and nothing changes.
    EXPECT_NE(store.putBack(*removed).toStdString(), "");
    EXPECT_EQ(store.entries(false, problem).size(), 4u);
}

// A text that looks like SQL is stored as it is, never run.
TEST(JournalStoreTest, TextsAreValuesNotSql)
{
    QTemporaryDir folder;
    JournalStore store;
    ASSERT_EQ(store.open(folder.filePath(QStringLiteral("journal.sqlite"))).problem.toStdString(), "");
    QString problem;
    // Pasted into a statement, the quote would end the text and the rest would drop the table.
    // Read back unchanged, it shows that the recipe was passed as a value.
    const QString hostile = QStringLiteral("iceberg:cx=0;cy=0'); DROP TABLE scenes; --");
    // The length is given because the bytes begin with a zero, at which a plain C string would
    // end. The zero and the quote must both come back.
    ASSERT_TRUE(store.record(hostile, 1, QByteArray("\0\1'", 3), problem));
    const std::vector<JournalEntry> entries = store.entries(false, problem);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].recipe, hostile);
    EXPECT_EQ(entries[0].thumbnail, QByteArray("\0\1'", 3));
}

// A file that is no journal, or one whose pages are broken, is moved aside unchanged and named.
TEST(JournalStoreTest, ADamagedFileIsMovedAsideAndKept)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    QByteArray brokenJournal;
    {
        // The store closes at the end of this block, before its file is read and overwritten.
        // SQLite folds a write-ahead log into the main file when the last connection closes, so
        // the bytes read then are the whole journal.
        JournalStore store;
        ASSERT_EQ(store.open(path).problem.toStdString(), "");
        QString problem;
        for (int number = 0; number < 200; ++number) {
            // 200 thumbnails of 3000 bytes make some 600,000 bytes, so there are many blocks
            // beyond the first to break.
            store.record(recipeNumber(0, number), number, QByteArray(3000, 'x'), problem);
        }
    }
    brokenJournal = FileContents(path);
    ASSERT_GT(brokenJournal.size(), 8192);
    // The first 4096 bytes stay as they are, so the file still starts like a database and the
    // damage shows only further in. From there the first 64 bytes of each block of 4096 are
    // overwritten, at 4096, 8192 and so on, with the length unchanged.
    for (qsizetype at = 4096; at < brokenJournal.size(); at += 4096) {
        brokenJournal.replace(at, 64, QByteArray(64, '\xa5'));
    }
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"text", QByteArray("these are not the pages of a database\n").repeated(200)},
        {"broken pages", brokenJournal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        // Side files left by an earlier journal belong to other contents. SQLite could read them
        // together with the new bytes, and the case would no longer test the bytes it names.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));

        Journal journal(path);
        journal.waitForRecords();
        EXPECT_FALSE(journal.available());
        const QStringList moved
            = QDir(folder.path()).entryList({QStringLiteral("journal.sqlite.damaged-*")}, QDir::Files);
        // One match means that this case moved its file once; the copy is removed at the end of
        // the loop so that the next case counts from none.
        ASSERT_EQ(moved.size(), 1);
        EXPECT_TRUE(journal.problem().contains(moved.constFirst())) << journal.problem().toStdString();
        // SQLite has separate errors for a file that is no database and for one with malformed
        // pages, so either translation is accepted in both cases.
        EXPECT_TRUE(journal.problem().contains(QStringLiteral("il file non è un database"))
                    || journal.problem().contains(QStringLiteral("l'immagine del database è danneggiata")))
            << journal.problem().toStdString();
        // The moved file must equal the damaged one byte for byte, as its owner may still want to
        // recover scenes from it.
        EXPECT_EQ(FileContents(folder.filePath(moved.constFirst())), c.bytes);
        EXPECT_FALSE(QFile::exists(path));
        QFile::remove(folder.filePath(moved.constFirst()));
    }
    // The next start has a journal again.
    Journal again(path);
    again.waitForRecords();
    EXPECT_TRUE(again.available()) << again.problem().toStdString();
}

// The thread records what it is given; the thumbnail is a quarter of the scene.
TEST(JournalStoreTest, RecordsOffTheEventThread)
{
    QTemporaryDir folder;
    // The folder "sub" does not exist yet, so this also covers the journal making the folder for
    // its file.
    Journal journal(folder.filePath(QStringLiteral("sub/journal.sqlite")));
    journal.waitForRecords();
    ASSERT_TRUE(journal.available()) << journal.problem().toStdString();
    QImage scene(613, 445, QImage::Format_RGB32);
    scene.fill(Qt::darkBlue);
    journal.record(recipeNumber(0, 1), scene);
    journal.record(recipeNumber(0, 2), scene);
    journal.waitForRecords();
    const std::vector<JournalEntry> entries = journal.entries(false);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].recipe, recipeNumber(0, 2));
    QImage thumbnail;
    ASSERT_TRUE(thumbnail.loadFromData(entries[0].thumbnail, "PNG"));
    // 613 / 4 = 153.25 and 445 / 4 = 111.25, both rounded down.
    EXPECT_EQ(thumbnail.size(), QSize(153, 111));
    // Journal::record is given no time, unlike JournalStore::record, so the journal has to supply
    // it.
    EXPECT_GT(entries[0].drawnAt, 0);
}

// Started by TwoProcessesShareTheJournal, never by CTest.
TEST(JournalStoreTest, DISABLED_ChildRecords)
{
    const QString path = qEnvironmentVariable(ChildPathVariable);
    if (path.isEmpty()) {
        GTEST_SKIP() << "started by another test";
    }
    JournalStore store;
    ASSERT_EQ(store.open(path).problem.toStdString(), "");
    QString problem;
    for (int number = 0; number < ChildScenes; ++number) {
        // The process id keeps the recipes of the two children apart. Each record must succeed
        // although the other child is writing too: it has to wait for the other's lock and not
        // give up at once.
        ASSERT_TRUE(store.record(recipeNumber(int(getpid()), number), number, QByteArray(), problem))
            << problem.toStdString();
    }
}

// Nothing creates the file beforehand, so the children may also meet while making the journal, not
// just while recording in it.
TEST(JournalStoreTest, TwoProcessesShareTheJournal)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(ChildPathVariable), path);
    // Both are started before either is waited for; otherwise they would run one after the other
    // and share nothing.
    std::unique_ptr<QProcess> children[]
        = {std::unique_ptr<QProcess>(startChild("DISABLED_ChildRecords", environment)),
           std::unique_ptr<QProcess>(startChild("DISABLED_ChildRecords", environment))};
    for (auto& child : children) {
        ASSERT_TRUE(child->waitForFinished(120000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();
    }
    JournalStore store;
    ASSERT_EQ(store.open(path).problem.toStdString(), "");
    QString problem;
    const std::vector<JournalEntry> entries = store.entries(false, problem);
    EXPECT_EQ(entries.size(), std::size_t(2 * ChildScenes));
    QSet<QString> recipes;
    for (const JournalEntry& entry : entries) {
        recipes.insert(entry.recipe);
    }
    // The size of the list shows that no scene was lost, and the set that none was stored twice in
    // place of another: 2 × 150 different pairs of process id and number.
    EXPECT_EQ(recipes.size(), 2 * ChildScenes);
}

// Started by AReadOnlyJournalIsToldOnce as a user who may not write the file, never by CTest.
TEST(JournalStoreTest, DISABLED_ChildOpensReadOnly)
{
    const QString path = qEnvironmentVariable(ChildPathVariable);
    if (path.isEmpty()) {
        GTEST_SKIP() << "started by another test";
    }
    // Guards the set-up: a child that could write the file would open it normally and tell nothing
    // about a read-only journal.
    ASSERT_FALSE(QFileInfo(path).isWritable()) << "the child can write the journal";
    Journal journal(path);
    journal.waitForRecords();
    EXPECT_FALSE(journal.available());
    EXPECT_TRUE(journal.problem().contains(QLatin1String("Il programma continua senza diario")))
        << journal.problem().toStdString();
    EXPECT_TRUE(journal.problem().contains(QDir::toNativeSeparators(path))) << journal.problem().toStdString();
}

TEST(JournalStoreTest, AReadOnlyJournalIsToldOnce)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    {
        JournalStore store;
        ASSERT_EQ(store.open(path).problem.toStdString(), "");
        QString problem;
        ASSERT_TRUE(store.record(recipeNumber(0, 1), 1, QByteArray(), problem));
    }
    const QByteArray before = FileContents(path);
    // Readable, not writable, by anyone but root; and root writes anyway, so the child is someone else.
    QFile::setPermissions(folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                              | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    // The folder is closed to writing along with the file, because SQLite makes its side files
    // next to the database.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QStringList command = {QCoreApplication::applicationFilePath()};
    const NobodysCopies nobody(command);
    // The effective user decides what may be written, and permission bits do not stop root. The
    // child then runs from a copy of the program as another user; where that cannot be arranged,
    // the test is skipped.
    if (geteuid() == 0) {
        if (!nobody.unavailable().isEmpty()) {
            GTEST_SKIP() << "running as root, the journal cannot be made read-only: "
                         << nobody.unavailable().toStdString();
        }
        command = nobody.asNobody() << nobody.copy(command.first());
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(ChildPathVariable), path);
    // Keeps the child, possibly another user, away from the runtime folder of whoever started the
    // tests.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    std::unique_ptr<QProcess> child(startChild("DISABLED_ChildOpensReadOnly", environment, command));
    ASSERT_TRUE(child->waitForFinished(60000));
    const QByteArray output = child->readAllStandardOutput() + child->readAllStandardError();
    EXPECT_EQ(child->exitCode(), 0) << output.toStdString();
    // The exit code is also 0 when the child skipped itself or the filter matched nothing. This
    // line of gtest's output shows that the case ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    // The folder becomes writable again so that QTemporaryDir can delete what is in it.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(FileContents(path), before);
}

// Started by AKillLosesAtMostTheSceneBeingRecorded, which kills it in the middle, never by CTest.
TEST(JournalStoreTest, DISABLED_ChildRecordsUntilKilled)
{
    const QString path = qEnvironmentVariable(ChildPathVariable);
    if (path.isEmpty()) {
        GTEST_SKIP() << "started by another test";
    }
    JournalStore store;
    ASSERT_EQ(store.open(path).problem.toStdString(), "");
    QString problem;
    // The loop has no end of its own: the parent's kill stops it, or a record that fails.
    for (int number = 0;; ++number) {
        ASSERT_TRUE(store.record(recipeNumber(1, number), number, QByteArray(2000, 'p'), problem))
            << problem.toStdString();
        if (number == 0) {
            // The parent waits for this line. Standard output is a pipe here and is buffered, so
            // without the flush the text could stay in the child.
            std::fputs("first scene recorded\n", stdout);
            std::fflush(stdout);
        }
    }
}

TEST(JournalStoreTest, AKillLosesAtMostTheSceneBeingRecorded)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(ChildPathVariable), path);
    // Both runs use the same file, so the second child has to open what the first kill left behind
    // and go on recording in it.
    for (const int milliseconds : {150, 400}) {
        std::unique_ptr<QProcess> child(startChild("DISABLED_ChildRecordsUntilKilled", environment));
        ASSERT_TRUE(child->waitForStarted());
        // A loaded machine (or the sanitizers) may take longer than the wait to start the child: the wait runs
        // from its first scene.
        QByteArray output;
        // The output is gathered across reads, since the sentence may arrive in pieces.
        while (!output.contains("first scene recorded")) {
            ASSERT_TRUE(child->waitForReadyRead(60000)) << output.toStdString();
            output += child->readAllStandardOutput();
        }
        QThread::msleep(milliseconds);
        // On Unix this is SIGKILL, which the child cannot catch, so it has no chance to finish a
        // record or close the file.
        child->kill();
        ASSERT_TRUE(child->waitForFinished());
    }
    JournalStore store;
    const JournalStore::Opening opening = store.open(path);
    ASSERT_EQ(opening.problem.toStdString(), "");
    QString problem;
    const std::vector<JournalEntry> entries = store.entries(false, problem);
    ASSERT_FALSE(entries.empty());
    // Every scene there is whole, and the numbers of each run follow each other without a gap.
    std::vector<int> numbers;
    for (const JournalEntry& entry : entries) {
        EXPECT_EQ(entry.thumbnail, QByteArray(2000, 'p'));
        numbers.push_back(int(entry.drawnAt));
    }
    // Entries come newest first; reversed, they stand in the order of recording, for example 0, 1,
    // 2, 0, 1 for two short runs. A 0 starts a new run and resets the expectation; 0, 1, 3 would
    // fail at 3, where 2 is expected.
    std::reverse(numbers.begin(), numbers.end());
    int expected = 0;
    for (const int number : numbers) {
        expected = number == 0 ? 0 : expected;
        EXPECT_EQ(number, expected);
        ++expected;
    }
}

// Another program that holds the journal's write lock for longer than the busy timeout: the opening waits that
// long and gives up with one reason; so does a scene recorded while the lock is held, told once.
TEST(JournalStoreTest, ALockHeldTooLongIsToldOnce)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the busy timeouts are waited for in the plain build";
#endif
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    Journal journal(path);
    // Its own thread has opened the file before the lock is taken.
    journal.waitForRecords();
    ASSERT_TRUE(journal.available());
    QSignalSpy failed(&journal, &Journal::failed);
    {
        // The connection has its own name so as not to replace another. The block ends before
        // removeDatabase, because Qt wants all objects that use a connection to be gone by then.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(lock.exec(QStringLiteral("INSERT INTO scenes (recipe, drawn_at) VALUES ('other', 0)")));

        // A second journal that meets the lock while opening, whereas the first one has its file
        // open already and meets it while recording.
        Journal locked(folder.filePath(QStringLiteral("journal.sqlite")));
        locked.waitForRecords();
        EXPECT_FALSE(locked.available());
        EXPECT_TRUE(locked.problem().contains(QStringLiteral("il database è bloccato")))
            << locked.problem().toStdString();

        QImage scene(613, 445, QImage::Format_RGB32);
        scene.fill(Qt::black);
        journal.record(recipeNumber(0, 1), scene);
        // Two scenes are queued against the lock, yet the count of failed signals below must be 1:
        // the first failure ends the journal's use and the second scene is dropped silently.
        journal.record(recipeNumber(0, 2), scene);
        journal.waitForRecords();
        // The lock is released after the wait, so neither record could have succeeded late.
        lock.exec(QStringLiteral("ROLLBACK"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // The signal is raised for work done on the journal's thread and may still be queued for this
    // one.
    QCoreApplication::processEvents();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0][0].toString().contains(QLatin1String("Il programma continua senza diario")));
    EXPECT_FALSE(journal.available());
    // The lock is gone by now, but a journal that has failed stays unavailable: the scene brings
    // neither a recovery nor a second message.
    journal.record(recipeNumber(0, 3), QImage(8, 8, QImage::Format_RGB32));
    journal.waitForRecords();
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.size(), 1);
}

// Started by AFullDiskIsToldOnce with a limit on the size of its files, never by CTest.
TEST(JournalStoreTest, DISABLED_ChildFillsTheDisk)
{
    const QString path = qEnvironmentVariable(ChildPathVariable);
    if (path.isEmpty()) {
        GTEST_SKIP() << "started by another test";
    }
    // The journal is opened before the limit is set, so that the failure comes from recording and
    // not from opening.
    Journal journal(path);
    journal.waitForRecords();
    ASSERT_TRUE(journal.available()) << journal.problem().toStdString();
    // Writes past the limit fail as on a full disk instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // 256 KiB, or 262,144 bytes, for each file the process writes. The hard limit goes down too
    // and an ordinary process cannot raise it again, which is one reason for a child of its own.
    const rlimit limit{256 * 1024, 256 * 1024};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QSignalSpy failed(&journal, &Journal::failed);
    QImage noise(613, 445, QImage::Format_RGB32);
    std::uint32_t state = 1;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            // Noise, because a plain picture would shrink to almost nothing as PNG. A thumbnail of
            // 153 × 111 pixels holds about 50 kB of colour, so 40 of them go far past the limit.
            // The start value is fixed, which makes the picture the same in each run; the lowest
            // bits, which repeat soonest, are shifted out.
            state = state * 1664525u + 1013904223u;
            noise.setPixel(x, y, state >> 8);
        }
    }
    for (int number = 0; number < 40; ++number) {
        journal.record(recipeNumber(2, number), noise);
    }
    journal.waitForRecords();
    QCoreApplication::processEvents();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0][0].toString().contains(QStringLiteral("non si può scrivere")))
        << failed[0][0].toString().toStdString();
    EXPECT_FALSE(journal.available());
}

TEST(JournalStoreTest, AFullDiskIsToldOnceAndKeepsWhatWasWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(ChildPathVariable), path);
    std::unique_ptr<QProcess> child(startChild("DISABLED_ChildFillsTheDisk", environment));
    ASSERT_TRUE(child->waitForFinished(60000));
    const QByteArray output = child->readAllStandardOutput();
    EXPECT_EQ(child->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    JournalStore store;
    ASSERT_EQ(store.open(path).problem.toStdString(), "");
    QString problem;
    const std::vector<JournalEntry> entries = store.entries(false, problem);
    // Some scenes were written before the limit and can still be read, and fewer than 40 shows
    // that the limit was really met.
    EXPECT_FALSE(entries.empty());
    EXPECT_LT(entries.size(), 40u);
}

// The favourites are bounded: past the bound a star is refused and nothing changes; a star taken away makes room.
TEST(JournalStoreTest, FavouritesStopAtTheirBound)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    // The rows are inserted directly and in one transaction, far quicker than recording and
    // starring them one by one. Their ids start at 1, and the journal is then exactly at its
    // bound.
    ASSERT_TRUE(FillJournal(path, JournalStore::KeptFavourites, true, QByteArray("png")));
    JournalStore store;
    ASSERT_EQ(store.open(path).problem.toStdString(), "");
    QString problem;
    const std::optional<std::int64_t> plain = store.record(recipeNumber(0, 1), 1, QByteArray(), problem);
    ASSERT_TRUE(plain);

    // A refusal returns false with an empty problem: it is a rule of the journal, not a failure of
    // the database.
    EXPECT_FALSE(store.setFavourite(*plain, true, problem));
    EXPECT_EQ(problem.toStdString(), "");
    EXPECT_EQ(store.entries(true, problem).size(), std::size_t(JournalStore::KeptFavourites));
    // A scene starred already is no refusal.
    EXPECT_TRUE(store.setFavourite(1, true, problem));
    ASSERT_TRUE(store.setFavourite(1, false, problem));
    // Scene 1 gave up its star and the plain scene takes the free place, so the number is at the
    // bound again and scene 1 is refused in its turn.
    EXPECT_TRUE(store.setFavourite(*plain, true, problem)) << problem.toStdString();
    EXPECT_EQ(store.entries(true, problem).size(), std::size_t(JournalStore::KeptFavourites));
    EXPECT_FALSE(store.setFavourite(1, true, problem));

    // The journal says it in Italian, and stays in use.
    Journal journal(path);
    journal.waitForRecords();
    ASSERT_TRUE(journal.available()) << journal.problem().toStdString();
    QSignalSpy refused(&journal, &Journal::refused);
    QSignalSpy starred(&journal, &Journal::starred);
    // The journal finds the bound reached, with the plain scene starred and scene 1 not. The
    // refusal has its own signal and, unlike a failure, leaves the journal available.
    journal.setFavourite(1, true);
    journal.waitForRecords();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString().toStdString(),
              "Il diario tiene al più 10.000 preferiti: per aggiungerne uno, togli prima la stella a un altro.");
    EXPECT_TRUE(journal.available());
    // The order matters: the star taken away first makes room for the next. Both changes are
    // reported by starred, and the second report must be the star of scene 1.
    journal.setFavourite(*plain, false);
    journal.setFavourite(1, true);
    journal.waitForRecords();
    EXPECT_EQ(refused.size(), 1);
    ASSERT_EQ(starred.size(), 2);
    EXPECT_EQ(starred.at(1).at(0).toLongLong(), 1);
    EXPECT_TRUE(starred.at(1).at(1).toBool());
}

// A journal that cannot be opened is told in Italian, with what stood in its way; the constructor does not wait
// for it.
TEST(JournalStoreTest, WhyAJournalDidNotOpenIsToldInItalian)
{
    QTemporaryDir folder;
    // An ordinary file where the path needs a folder: no folder can be made inside it, not even by
    // root, whom permissions would not stop.
    QFile plainFile(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    struct Case {
        const char* what;
        QString path;
        const char* told;
    };
    const Case cases[] = {
        {"a folder inside a file", folder.filePath(QStringLiteral("file/sub/journal.sqlite")),
         "impossibile creare la cartella "},
        {"a folder for a file", folder.path(), "impossibile aprire il file del database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal journal(c.path);
        // The spy is attached after the constructor has returned, and still has to count one
        // failure, so the journal must not have reported it before.
        QSignalSpy failed(&journal, &Journal::failed);
        journal.waitForRecords();
        ASSERT_EQ(failed.size(), 1);
        EXPECT_FALSE(journal.available());
        EXPECT_TRUE(journal.problem().contains(QString::fromUtf8(c.told))) << journal.problem().toStdString();
        EXPECT_TRUE(journal.problem().endsWith(QStringLiteral("Il programma continua senza diario.")));
    }
}

// The end of a window whose journal waits for another program's lock does not wait for that lock: the lock is
// given up only once the journal has ended, or, should the end wait for it, long after.
TEST(JournalStoreTest, TheEndWaitsForNoLock)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    // No scenes, but the file and its table have to exist for the insert of the thread that holds
    // the lock.
    ASSERT_TRUE(FillJournal(path, 0, false, QByteArray()));
    std::atomic<int> lockState = 0; // trying, held (1) or refused (-1)
    std::atomic<bool> ended = false;
    // Not atomic: the holder's thread writes it and this one reads it after the join.
    bool endedWhileLocked = false;
    std::thread holder([&] {
        {
            // Opened inside the thread, since Qt allows a connection to be used only from the
            // thread that made it.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            other.setDatabaseName(path);
            other.open();
            QSqlQuery lock(other);
            const bool held = lock.exec(QStringLiteral("BEGIN EXCLUSIVE"))
                && lock.exec(QStringLiteral("INSERT INTO scenes (recipe, drawn_at) VALUES ('other', 0)"));
            lockState = held ? 1 : -1;
            // If the journal's end did wait for the lock, neither side would move; after 3 seconds
            // the holder gives way, and the test fails instead of hanging.
            const QDeadlineTimer fallback(3000); // well within the journal's own wait for a lock
            while (held && !ended && !fallback.hasExpired()) {
                QThread::msleep(5);
            }
            // Taken before the rollback: true only if the journal had ended while the lock was
            // still held. When the fallback expires first, ended is still false and so is this.
            endedWhileLocked = held && ended;
            lock.exec(QStringLiteral("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    });
    // The journal must not start before the lock is decided, or it might open the file unhindered.
    // A refused lock gives -1, which ends this wait too and fails the check below.
    while (lockState == 0) {
        QThread::msleep(1);
    }
    {
        // The destructor at the end of this block is what is tested, with the opening and one
        // scene still pending; ended is set only after it has returned.
        Journal journal(path);
        journal.record(recipeNumber(0, 1), QImage(8, 8, QImage::Format_RGB32));
    }
    ended = true;
    holder.join();
    EXPECT_EQ(lockState, 1);
    EXPECT_TRUE(endedWhileLocked);
}
