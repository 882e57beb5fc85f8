/*
 * Stores scenes as rows of one SQLite table, each object through a connection of its own. open()
 * checks the file, makes the table and moves a damaged file aside; attach() only connects to a
 * file already prepared. The changing methods share one path: beginWriting() takes the write lock,
 * the statements run, and commit() ends the transaction, with a rollback on failure. Problems come
 * back as text, empty when nothing failed.
 */
#include "journal/JournalStore.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace {
constexpr int BusyTimeout = 5000; // milliseconds another writer may hold the file
// The wait of one statement for a lock when the waits can be stopped: the longest a stop waits.
constexpr int StoppableBusyTimeout = 50;

// SQLite's primary result codes for a file that is no database or whose pages are broken.
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;

// Qt keeps connections by name for the whole process, and adding a name again replaces the old
// connection. The counter is atomic because stores may be made on different threads.
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("journal-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool isBusy(const QSqlError& error)
{
    // SQLite's extended codes carry the primary one in the low byte: 517 & 0xff is 5, a busy file.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == SqliteBusy || code == SqliteLocked;
}

bool isDamage(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == SqliteCorrupt || code == SqliteNotADatabase;
}

QString reasonOf(const QSqlError& error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// Reads by position, so a query passed here must select id, recipe, drawn_at, thumbnail and
// favourite in that order.
JournalEntry entryOf(const QSqlQuery& query)
{
    return {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toLongLong(),
            query.value(3).toByteArray(), query.value(4).toBool()};
}

// The rows that the prepared query finds, or none and the problem.
std::vector<JournalEntry> entriesOf(QSqlQuery& query, QString& problem)
{
    std::vector<JournalEntry> found;
    if (!query.exec()) {
        problem = reasonOf(query.lastError());
        return found;
    }
    while (query.next()) {
        found.push_back(entryOf(query));
    }
    return found;
}

constexpr const char* EntryColumns = "SELECT id, recipe, drawn_at, thumbnail, favourite FROM scenes ";
}

JournalStore::JournalStore()
    : connection_(nextConnectionName())
{
}

JournalStore::~JournalStore()
{
    if (QSqlDatabase::contains(connection_)) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

// To be called before open(), which chooses its busy timeout by it. Only the pointer is kept, so
// the flag must outlive its use here.
void JournalStore::setStop(const std::atomic<bool>* stop)
{
    stop_ = stop;
}

QString JournalStore::attach(const QString& path)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeout));
    if (!database.open()) {
        const QString reason = reasonOf(database.lastError());
        // The handle lets go first, since removeDatabase() expects that nobody still holds the
        // connection.
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        return reason;
    }
    return QString();
}

bool JournalStore::isOpen() const
{
    return QSqlDatabase::contains(connection_) && QSqlDatabase::database(connection_, false).isOpen();
}

// The problem is empty on success; movedTo is filled only when a damaged file was renamed.
JournalStore::Opening JournalStore::open(const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return {QStringLiteral("cannot create the folder %1").arg(QFileInfo(path).absolutePath()), QString()};
    }
    // One whole try. On failure the connection stays registered for close() below to remove, which
    // can be done because the handle and the query here are gone once the lambda returns.
    const auto attempt = [this, &path](QSqlError& failure) {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        database.setDatabaseName(path);
        // With a stop flag each wait is short and the loop below makes up the rest, looking at the
        // flag between tries; without one SQLite waits the full time itself.
        database.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(stop_ != nullptr ? StoppableBusyTimeout : BusyTimeout));
        if (!database.open()) {
            failure = database.lastError();
            return false;
        }
        QSqlQuery query(database);
        // The check reads the whole file once, so a damaged page is found now and not in the middle of a session.
        // The last statement writes, so a file or folder that cannot be written is found now too.
        const char* const statements[] = {
            "PRAGMA quick_check",
            "PRAGMA journal_mode=WAL",
            "PRAGMA synchronous=NORMAL",
            "CREATE TABLE IF NOT EXISTS scenes (id INTEGER PRIMARY KEY AUTOINCREMENT, recipe TEXT NOT NULL, "
            "drawn_at INTEGER NOT NULL, thumbnail BLOB, favourite INTEGER NOT NULL DEFAULT 0)",
            "CREATE INDEX IF NOT EXISTS favourites ON scenes (favourite, id)",
            "DELETE FROM scenes WHERE id < 0",
        };
        // The order matters: the check comes before the statements that may change the file, and
        // the table before the index and the DELETE that need it. AUTOINCREMENT ids start at 1, so
        // the DELETE finds no scene.
        for (const char* statement : statements) {
            if (!query.exec(QLatin1String(statement))) {
                failure = query.lastError();
                return false;
            }
            // quick_check succeeds as a statement even when it finds damage; its first row tells,
            // and reads "ok" for a sound file.
            if (statement == statements[0] && (!query.next() || query.value(0).toString() != QLatin1String("ok"))) {
                // Shaped like SQLite's own error, with code 11, so that isDamage() accepts it and
                // italianReason() knows the text.
                failure = QSqlError(QStringLiteral("database disk image is malformed"),
                                    QStringLiteral("database disk image is malformed"), QSqlError::StatementError,
                                    QString::number(SqliteCorrupt));
                return false;
            }
        }
        return true;
    };
    const auto close = [this] {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    };

    // Another process that creates the file or changes its journal mode at the same moment makes SQLite give up
    // at once, without its busy timeout; those openings are tried again for as long.
    QSqlError failure;
    const QDeadlineTimer deadline(BusyTimeout);
    for (;;) {
        failure = QSqlError();
        if (attempt(failure)) {
            return {};
        }
        close();
        if (!isBusy(failure) || deadline.hasExpired() || stopped()) {
            break;
        }
        // A busy error may come back at once here; without the pause the loop would spin.
        QThread::msleep(20);
    }
    if (!isDamage(failure)) {
        return {reasonOf(failure), QString()};
    }
    // Kept for whoever wants to rescue it, under a name no later start takes for the journal.
    const QString movedTo = path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // QFile::rename() does not overwrite: if the new name is taken it fails, and the damaged file
    // stays where it was.
    if (!QFile::rename(path, movedTo)) {
        return {reasonOf(failure), QString()};
    }
    // SQLite finds these by the database's name, so they must follow it: the -wal may hold changes
    // not yet in the main file, and must not be met by a new journal at the old path.
    for (const char* companion : {"-wal", "-shm"}) {
        if (QFile::exists(path + QLatin1String(companion))) {
            QFile::rename(path + QLatin1String(companion), movedTo + QLatin1String(companion));
        }
    }
    return {reasonOf(failure), movedTo};
}

std::optional<std::int64_t> JournalStore::record(const QString& recipe, std::int64_t drawnAt,
                                                 const QByteArray& thumbnail, QString& problem)
{
    QSqlDatabase database = QSqlDatabase::database(connection_, false);
    if (!beginWriting(problem)) {
        return std::nullopt;
    }
    QSqlQuery insert(database);
    insert.prepare(QStringLiteral("INSERT INTO scenes (recipe, drawn_at, thumbnail) VALUES (?, ?, ?)"));
    insert.addBindValue(recipe);
    insert.addBindValue(qlonglong(drawnAt));
    insert.addBindValue(thumbnail);
    // OFFSET skips the newest KeptScenes rows and gives the next one. With 3 to keep and ids 1 to
    // 5 that is id 2, so 1 and 2 go unless starred. With no such row the subquery is NULL, the
    // comparison is not true and nothing goes.
    QSqlQuery trim(database);
    trim.prepare(QStringLiteral("DELETE FROM scenes WHERE favourite = 0 AND id <= "
                                "(SELECT id FROM scenes ORDER BY id DESC LIMIT 1 OFFSET ?)"));
    trim.addBindValue(KeptScenes);
    // Inserted before the trim, so that the new scene counts among those kept; one transaction
    // holds both, so a failure undoes both.
    if (!insert.exec()) {
        problem = reasonOf(insert.lastError());
        QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
        return std::nullopt;
    }
    const std::int64_t id = insert.lastInsertId().toLongLong();
    if (!trim.exec()) {
        problem = reasonOf(trim.lastError());
        QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
        return std::nullopt;
    }
    if (!commit(problem)) {
        return std::nullopt;
    }
    return id;
}

// On true the caller holds the write lock and must end with commit() or a rollback.
bool JournalStore::beginWriting(QString& problem) const
{
    QSqlQuery begin(QSqlDatabase::database(connection_, false));
    const QDeadlineTimer deadline(BusyTimeout);
    // IMMEDIATE takes the write lock at once, so a busy file is met here, before anything is
    // changed, and not halfway through. The loop has no pause of its own because SQLite waits out
    // its busy timeout in a try.
    while (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        if (!isBusy(begin.lastError()) || deadline.hasExpired() || stopped()) {
            problem = reasonOf(begin.lastError());
            return false;
        }
    }
    return true;
}

bool JournalStore::commit(QString& problem) const
{
    QSqlDatabase database = QSqlDatabase::database(connection_, false);
    QSqlQuery commit(database);
    if (commit.exec(QStringLiteral("COMMIT"))) {
        return true;
    }
    problem = reasonOf(commit.lastError());
    // Without this the transaction could stay open and the next BEGIN would fail.
    QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
    return false;
}

std::vector<JournalEntry> JournalStore::entries(bool onlyFavourites, QString& problem) const
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    query.prepare(QLatin1String(EntryColumns) + QStringLiteral("WHERE favourite >= ? ORDER BY id DESC"));
    // The column holds 0 or 1, so >= 0 takes starred and unstarred scenes alike and >= 1 only the
    // starred.
    query.addBindValue(onlyFavourites ? 1 : 0);
    return entriesOf(query, problem);
}

// Thumbnails are left out as NULL, which keeps the column places entryOf() reads. Paging goes by
// id with below excluded: for ids 9, 7, 6 and 4 and a count of 2, below 10 gives 9 and 7, then
// below 7 gives 6 and 4, even if newer scenes have come in between.
std::vector<JournalEntry> JournalStore::page(bool onlyFavourites, std::int64_t below, int count, QString& problem) const
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, recipe, drawn_at, NULL, favourite FROM scenes WHERE favourite >= ? "
                                 "AND id < ? ORDER BY id DESC LIMIT ?"));
    query.addBindValue(onlyFavourites ? 1 : 0);
    query.addBindValue(qlonglong(below));
    query.addBindValue(count);
    return entriesOf(query, problem);
}

QByteArray JournalStore::thumbnail(std::int64_t id, QString& problem) const
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(QStringLiteral("SELECT thumbnail FROM scenes WHERE id = ?"));
    query.addBindValue(qlonglong(id));
    if (!query.exec()) {
        problem = reasonOf(query.lastError());
        return QByteArray();
    }
    // An empty result without a problem means no such scene, or one without a thumbnail.
    return query.next() ? query.value(0).toByteArray() : QByteArray();
}

std::optional<JournalEntry> JournalStore::neighbour(std::int64_t id, bool older, QString& problem) const
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // Ids can have gaps, so the nearest is looked for: among 3, 5 and 9 the older neighbour of 5
    // is 3 and the newer is 9.
    query.prepare(QLatin1String(EntryColumns)
                  + (older ? QStringLiteral("WHERE id < ? ORDER BY id DESC LIMIT 1")
                           : QStringLiteral("WHERE id > ? ORDER BY id ASC LIMIT 1")));
    query.addBindValue(qlonglong(id));
    if (!query.exec()) {
        problem = reasonOf(query.lastError());
        return std::nullopt;
    }
    return query.next() ? std::optional<JournalEntry>(entryOf(query)) : std::nullopt;
}

std::optional<std::int64_t> JournalStore::newestId(QString& problem) const
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!query.exec(QStringLiteral("SELECT MAX(id) FROM scenes"))) {
        problem = reasonOf(query.lastError());
        return std::nullopt;
    }
    // MAX over an empty table still gives one row, holding NULL.
    return query.next() && !query.value(0).isNull() ? std::optional<std::int64_t>(query.value(0).toLongLong())
                                                    : std::nullopt;
}

// False with an empty problem is a refusal; false with a problem is a failure.
bool JournalStore::setFavourite(std::int64_t id, bool favourite, QString& problem)
{
    QSqlDatabase database = QSqlDatabase::database(connection_, false);
    if (!beginWriting(problem)) {
        return false;
    }
    const auto rollBack = [&database] { QSqlQuery(database).exec(QStringLiteral("ROLLBACK")); };
    QSqlQuery query(database);
    // The bound is tested inside the UPDATE, under the write lock, so no other program can star a
    // scene between the count and the change.
    query.prepare(favourite ? QStringLiteral("UPDATE scenes SET favourite = 1 WHERE id = ? AND favourite = 0 AND "
                                             "(SELECT COUNT(*) FROM scenes WHERE favourite = 1) < ?")
                            : QStringLiteral("UPDATE scenes SET favourite = 0 WHERE id = ?"));
    query.addBindValue(qlonglong(id));
    if (favourite) {
        query.addBindValue(KeptFavourites);
    }
    if (!query.exec()) {
        problem = reasonOf(query.lastError());
        rollBack();
        return false;
    }
    bool starred = !favourite || query.numRowsAffected() > 0;
    if (!starred) {
        // Nothing changed: a refusal, unless the scene was starred already.
        QSqlQuery left(database);
        // True when there is still room, so the bound was not the cause, or when the scene is
        // among the starred. With a bound of 2 and scenes 4 and 8 starred, asking for 8 gives 0 OR
        // 1, and asking for 5 gives 0 OR 0, a refusal. IFNULL covers MAX over no rows.
        left.prepare(QStringLiteral("SELECT COUNT(*) < ? OR IFNULL(MAX(id = ?), 0) FROM scenes WHERE favourite = 1"));
        left.addBindValue(KeptFavourites);
        left.addBindValue(qlonglong(id));
        if (!left.exec() || !left.next()) {
            problem = reasonOf(left.lastError());
            rollBack();
            return false;
        }
        starred = left.value(0).toBool();
    }
    // A refusal commits too, which ends the transaction and gives up the lock.
    return commit(problem) && starred;
}

std::optional<JournalEntry> JournalStore::remove(std::int64_t id, QString& problem)
{
    QSqlDatabase database = QSqlDatabase::database(connection_, false);
    if (!beginWriting(problem)) {
        return std::nullopt;
    }
    QSqlQuery read(database);
    read.prepare(QLatin1String(EntryColumns) + QStringLiteral("WHERE id = ?"));
    read.addBindValue(qlonglong(id));
    QSqlQuery remove(database);
    remove.prepare(QStringLiteral("DELETE FROM scenes WHERE id = ?"));
    remove.addBindValue(qlonglong(id));
    std::vector<JournalEntry> removed = entriesOf(read, problem);
    // An empty problem is taken for a successful read, so the caller must pass it in empty.
    if (!problem.isEmpty() || !remove.exec()) {
        if (problem.isEmpty()) {
            problem = reasonOf(remove.lastError());
        }
        QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
        return std::nullopt;
    }
    // A scene that was not there gives nothing and no problem.
    if (!commit(problem) || removed.empty()) {
        return std::nullopt;
    }
    return std::move(removed.front());
}

QString JournalStore::putBack(const JournalEntry& entry)
{
    QString problem;
    QSqlDatabase database = QSqlDatabase::database(connection_, false);
    if (!beginWriting(problem)) {
        return problem;
    }
    // Ids are never given twice (AUTOINCREMENT), so the scene's own is free.
    QSqlQuery insert(database);
    insert.prepare(
        QStringLiteral("INSERT INTO scenes (id, recipe, drawn_at, thumbnail, favourite) VALUES (?, ?, ?, ?, ?)"));
    // With its old id the scene returns to its old place, since the listings sort by id.
    insert.addBindValue(qlonglong(entry.id));
    insert.addBindValue(entry.recipe);
    insert.addBindValue(qlonglong(entry.drawnAt));
    insert.addBindValue(entry.thumbnail);
    insert.addBindValue(entry.favourite ? 1 : 0);
    if (!insert.exec()) {
        problem = reasonOf(insert.lastError());
        QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
        return problem;
    }
    commit(problem);
    return problem;
}
