/*
 * Keeps the journal's writing off the event thread: a JournalWriter on a thread of its own owns
 * one connection, while reader_ holds a second one for reads on the event thread. Requests go to
 * the writer as queued calls, so they run in the order given, from open() to close(), and its
 * signals come back through the event queue to the writer_ slots. Reading begins only once the
 * writer has reported the file opened. The first failure from either side fills problem_ and makes
 * the journal unavailable; from then on reads give nothing and new requests are dropped.
 */
#include "journal/Journal.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QSemaphore>
#include <QThread>

namespace {
struct ItalianReason {
    const char* english; // how SQLite, Qt SQL or the store begin to say it
    const char* italian;
};

// The causes a journal meets, as SQLite's own messages and the store's word for a folder it cannot make.
constexpr ItalianReason ItalianReasons[] = {
    {"cannot create the folder ", "impossibile creare la cartella "},
    {"database is locked", "il database è bloccato da un altro programma"},
    {"database table is locked", "una tabella del database è bloccata"},
    {"file is not a database", "il file non è un database"},
    {"database disk image is malformed", "l'immagine del database è danneggiata"},
    {"attempt to write a readonly database", "tentativo di scrivere un database in sola lettura"},
    {"unable to open database file", "impossibile aprire il file del database"},
    {"database or disk is full", "il database o il disco è pieno"},
    {"disk I/O error", "errore di input/output del disco"},
    {"out of memory", "memoria esaurita"},
    {"access permission denied", "permesso di accesso negato"},
    {"Error opening database", "errore nell'apertura del database"},
};

// The cause in Italian where it is known; the rest of it (a folder's name) as it was. Any other cause is told in
// SQLite's English, which still names it.
QString italianReason(const QString& reason)
{
    // The comparison is by prefix and the first match wins: "cannot create the folder /data"
    // becomes "impossibile creare la cartella /data".
    for (const ItalianReason& known : ItalianReasons) {
        const QLatin1String english(known.english);
        if (reason.startsWith(english, Qt::CaseInsensitive)) {
            return QString::fromUtf8(known.italian) + reason.mid(english.size());
        }
    }
    return reason;
}
}

// The journal's own connection, opened, used and closed on the journal's thread.
class JournalWriter : public QObject {
    Q_OBJECT
public:
    // The flag is held by reference and read on the journal's thread, so its owner must outlive
    // this object; Journal's destructor waits for the thread before its members go.
    JournalWriter(const QString& path, const std::atomic<bool>& stopping)
        : path_(path)
        , stopping_(stopping)
    {
    }

    // A Qt SQL connection belongs to the thread that makes it, so the opening is a queued call and
    // not part of the constructor, which runs on the caller's thread.
    void open()
    {
        store_ = std::make_unique<JournalStore>();
        store_->setStop(&stopping_);
        const JournalStore::Opening opening = store_->open(path_);
        if (opening.problem.isEmpty()) {
            emit opened();
        } else {
            store_.reset();
            emit failed(opening.problem, opening.movedTo, false);
        }
    }

    void close() { store_.reset(); }

    void write(const QString& recipe, const QImage& scene, qint64 drawnAt)
    {
        // A failure has dropped the store; scenes still queued behind it are passed over without
        // another report.
        if (!store_ || !store_->isOpen()) {
            return;
        }
        QByteArray thumbnail;
        QBuffer buffer(&thumbnail);
        buffer.open(QIODevice::WriteOnly);
        scene.scaledToWidth(Journal::ThumbnailWidth, Qt::SmoothTransformation).save(&buffer, "PNG");
        QString problem;
        if (const std::optional<std::int64_t> id = store_->record(recipe, drawnAt, thumbnail, problem)) {
            emit recorded(*id);
        } else {
            store_.reset();
            emit failed(problem, QString(), true);
        }
    }

    // Reports once whatever happens, because Journal counts the changes under way. A failure is
    // told before starred(), so that writer_Starred() already finds the journal unavailable and
    // does not take the false for a refusal.
    void star(qint64 id, bool favourite)
    {
        QString problem;
        const bool made = writable() && store_->setFavourite(id, favourite, problem);
        failOn(problem);
        emit starred(id, favourite, made);
    }

    void remove(qint64 id)
    {
        if (writable()) {
            QString problem;
            // A scene that is not found also replaces removed_, which is then empty and leaves
            // nothing to put back.
            removed_ = store_->remove(id, problem);
            failOn(problem);
        }
        emit changeMade();
    }

    void putBack(qint64 id)
    {
        // Only the scene removed last can come back, and only once: its copy is dropped after the
        // attempt, so a second request for the same id changes nothing.
        if (writable() && removed_ && removed_->id == id) {
            failOn(store_->putBack(*removed_));
            removed_.reset();
        }
        emit changeMade();
    }

signals:
    void opened();
    void recorded(qint64 id);
    void starred(qint64 id, bool favourite, bool made);
    void changeMade();
    void failed(const QString& reason, const QString& movedTo, bool writing);

private:
    bool writable() const { return store_ && store_->isOpen(); }

    // An empty problem means success. Dropping the store makes writable() false, so changes queued
    // behind this one leave the file alone, yet still report.
    void failOn(const QString& problem)
    {
        if (!problem.isEmpty()) {
            store_.reset();
            emit failed(problem, QString(), true);
        }
    }

    QString path_;
    const std::atomic<bool>& stopping_;
    std::unique_ptr<JournalStore> store_;
    std::optional<JournalEntry> removed_; // the scene removed last, until it is put back or another goes
};

QString Journal::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("journal.sqlite"));
}

Journal::Journal(const QString& path, QObject* parent)
    : QObject(parent)
    , path_(path)
    , thread_(std::make_unique<QThread>())
    , writer_(new JournalWriter(path_, stopping_))
{
    thread_->setObjectName(QStringLiteral("Journal"));
    // The writer has no parent, since Qt does not move an object that has one to another thread.
    writer_->moveToThread(thread_.get());
    connect(thread_.get(), &QThread::finished, writer_, &QObject::deleteLater);
    connect(writer_, &JournalWriter::opened, this, &Journal::writer_Opened);
    connect(writer_, &JournalWriter::recorded, this, &Journal::recorded);
    connect(writer_, &JournalWriter::failed, this, &Journal::writer_Failed);
    connect(writer_, &JournalWriter::starred, this, &Journal::writer_Starred);
    connect(writer_, &JournalWriter::changeMade, this, &Journal::writer_ChangeMade);
    // Below the drawings' workers, which the window waits for.
    thread_->start(QThread::LowPriority);
    // First in the writer's queue, so whatever is recorded from here on runs after the opening.
    QMetaObject::invokeMethod(writer_, &JournalWriter::open, Qt::QueuedConnection);
}

Journal::~Journal()
{
    // A lock another program holds is waited for no more; what is not written by then is lost, as at a kill.
    stopping_ = true;
    // Blocking, so that the scenes queued before are written first.
    QMetaObject::invokeMethod(writer_, &JournalWriter::close, Qt::BlockingQueuedConnection);
    // Only after close() has run: quitting earlier could end the event loop with scenes still
    // queued.
    thread_->quit();
    thread_->wait();
}

void Journal::record(const QString& recipe, const QImage& scene)
{
    if (state_ == State::Unavailable) {
        return;
    }
    // Taken here, since the writer may reach the scene much later.
    const qint64 drawnAt = QDateTime::currentMSecsSinceEpoch();
    QMetaObject::invokeMethod(
        writer_, [writer = writer_, recipe, scene, drawnAt] { writer->write(recipe, scene, drawnAt); },
        Qt::QueuedConnection);
}

void Journal::waitForRecords()
{
    QMetaObject::invokeMethod(
        writer_, [] {}, Qt::BlockingQueuedConnection);
    // The writer's reports of what it did are queued for this thread; they arrive before the caller reads.
    QCoreApplication::sendPostedEvents(this);
}

void Journal::finishWithin(std::chrono::milliseconds bound)
{
    // Shared, so that a writer that comes to it after the wait has given up still finds it.
    const auto done = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        writer_, [done] { done->release(); }, Qt::QueuedConnection);
    // Nothing is cancelled when the wait runs out, and the writer's reports are not delivered here
    // as they are in waitForRecords().
    done->tryAcquire(1, int(bound.count()));
}

// The reads share one pattern: unless available they give an empty result, and a problem from
// reader_ goes to fail(), which emits failed() before the caller has its result.
std::vector<JournalEntry> Journal::entries(bool onlyFavourites)
{
    QString problem;
    std::vector<JournalEntry> found
        = available() ? reader_.entries(onlyFavourites, problem) : std::vector<JournalEntry>();
    if (!problem.isEmpty()) {
        fail(problem, false);
    }
    return found;
}

std::vector<JournalEntry> Journal::page(bool onlyFavourites, std::int64_t below, int count)
{
    QString problem;
    std::vector<JournalEntry> found
        = available() ? reader_.page(onlyFavourites, below, count, problem) : std::vector<JournalEntry>();
    if (!problem.isEmpty()) {
        fail(problem, false);
    }
    return found;
}

QByteArray Journal::thumbnail(std::int64_t id)
{
    QString problem;
    const QByteArray found = available() ? reader_.thumbnail(id, problem) : QByteArray();
    if (!problem.isEmpty()) {
        fail(problem, false);
    }
    return found;
}

std::optional<JournalEntry> Journal::neighbour(std::int64_t id, bool older)
{
    QString problem;
    std::optional<JournalEntry> found = available() ? reader_.neighbour(id, older, problem) : std::nullopt;
    if (!problem.isEmpty()) {
        fail(problem, false);
    }
    return found;
}

std::optional<std::int64_t> Journal::newestId()
{
    QString problem;
    std::optional<std::int64_t> found = available() ? reader_.newestId(problem) : std::nullopt;
    if (!problem.isEmpty()) {
        fail(problem, false);
    }
    return found;
}

void Journal::setFavourite(std::int64_t id, bool favourite)
{
    if (available()) {
        // A new entry starts from zero. Starring and then unstarring a scene before any report
        // gives {true, 1} and then {false, 2}; the entry goes with the second report.
        StarAsked& asked = starsAsked_[id];
        asked = {favourite, asked.onItsWay + 1};
        handOver([id, favourite](JournalWriter& writer) { writer.star(id, favourite); });
    }
}

std::optional<bool> Journal::favouriteAsked(std::int64_t id) const
{
    const auto found = starsAsked_.find(id);
    return found == starsAsked_.end() ? std::nullopt : std::optional<bool>(found->second.favourite);
}

void Journal::remove(std::int64_t id)
{
    if (available()) {
        handOver([id](JournalWriter& writer) { writer.remove(id); });
    }
}

void Journal::putBack(std::int64_t id)
{
    if (available()) {
        handOver([id](JournalWriter& writer) { writer.putBack(id); });
    }
}

void Journal::handOver(std::function<void(JournalWriter&)> change)
{
    // Each change must end in one starred() or changeMade() from the writer, or changing() stays
    // true and the waiting callbacks are not called.
    ++changesHandedOver_;
    QMetaObject::invokeMethod(
        writer_, [writer = writer_, change = std::move(change)] { change(*writer); }, Qt::QueuedConnection);
}

void Journal::whenChangesMade(QObject* receiver, std::function<void()> made)
{
    if (!changing()) {
        made();
        return;
    }
    // The counter has to reach zero, so a change handed over during the wait prolongs it.
    waitingForChanges_.emplace_back(receiver, std::move(made));
}

void Journal::writer_Starred(qint64 id, bool favourite, bool made)
{
    // With two changes under way the first report only lowers the count from 2 to 1, so
    // favouriteAsked() goes on giving the later wish.
    if (const auto asked = starsAsked_.find(id); asked != starsAsked_.end() && --asked->second.onItsWay == 0) {
        starsAsked_.erase(asked);
    }
    if (made) {
        emit starred(id, favourite);
    } else if (available()) {
        // A star not made while the journal still works was refused for the bound: a failure would
        // have arrived first.
        emit refused(
            QStringLiteral("Il diario tiene al più %1 preferiti: per aggiungerne uno, togli prima la stella a un "
                           "altro.")
                .arg(QLocale(QLocale::Italian, QLocale::Italy).toString(JournalStore::KeptFavourites)));
    }
    writer_ChangeMade();
}

void Journal::writer_ChangeMade()
{
    --changesHandedOver_;
    emit changed();
    // Asked after changed(), whose receivers may have handed over another change.
    if (changing()) {
        return;
    }
    // The list is taken out first, so a callback that calls whenChangesMade() adds to a fresh list
    // and not to the one being walked. Entries whose receiver has been destroyed are passed over.
    for (auto& [receiver, made] : std::exchange(waitingForChanges_, {})) {
        if (receiver) {
            made();
        }
    }
}

void Journal::writer_Opened()
{
    if (state_ != State::Opening) {
        return;
    }
    // The file is checked and its tables made: this connection only reads and changes rows.
    const QString problem = reader_.attach(path_);
    if (!problem.isEmpty()) {
        fail(problem, false);
        return;
    }
    state_ = State::Open;
    emit opened();
}

void Journal::writer_Failed(const QString& reason, const QString& movedTo, bool writing)
{
    if (movedTo.isEmpty()) {
        fail(reason, writing);
        return;
    }
    if (!problem_.isEmpty()) {
        return;
    }
    state_ = State::Unavailable;
    problem_ = QStringLiteral("Il diario delle scene era danneggiato (%1) ed è stato spostato in «%2». Il "
                              "programma continua senza diario.")
                   .arg(italianReason(reason), QDir::toNativeSeparators(movedTo));
    emit failed(problem_);
}

// Keeps the first problem and ignores later ones. The state changes before failed() is emitted, so
// its receivers already see available() as false.
void Journal::fail(const QString& reason, bool writing)
{
    if (!problem_.isEmpty()) {
        return;
    }
    state_ = State::Unavailable;
    // One arg() call with three texts fills them in a single pass, so a path that itself contains
    // "%2" is left as it is.
    problem_ = QStringLiteral("Il diario delle scene «%1» non si può %2: %3. Il programma continua senza diario.")
                   .arg(QDir::toNativeSeparators(path_),
                        writing ? QStringLiteral("scrivere") : QStringLiteral("aprire"), italianReason(reason));
    emit failed(problem_);
}

#include "Journal.moc"
