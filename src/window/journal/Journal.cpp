/*
 * Records drawn scenes in a database without holding up the event thread. Journal reads, and
 * changes or removes entries, through reader_ on its caller's thread, while a JournalWriter with a
 * second connection adds new scenes on a low-priority thread. Calls to the writer are queued, so
 * they run in the order they were made, and its signals come back queued as well. The first
 * failure sets problem_ and clears available_; from then on requests do nothing and reads come
 * back empty.
 */
#include "window/journal/Journal.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QThread>

// The journal's own connection, opened, used and closed on the journal's thread.
class JournalWriter : public QObject {
    Q_OBJECT
public:
    explicit JournalWriter(const QString& path)
        : path_(path)
    {
    }

    void open()
    {
        // Made here and not in the constructor, which runs on the thread that creates the Journal.
        store_ = std::make_unique<JournalStore>();
        const JournalStore::Opening opening = store_->open(path_);
        if (!opening.problem.isEmpty()) {
            emit failed(opening.problem);
        }
    }

    void close() { store_.reset(); }

    void write(const QString& recipe, const QImage& scene, qint64 drawnAt)
    {
        // Scenes queued before the Journal heard of a failure still arrive here, and are dropped.
        if (!store_ || !store_->isOpen()) {
            return;
        }
        QByteArray thumbnail;
        QBuffer buffer(&thumbnail);
        buffer.open(QIODevice::WriteOnly);
        // save() writes the PNG through the buffer straight into thumbnail, the bytes that
        // record() stores. Scaling and compressing here keeps that work off the event thread.
        scene.scaledToWidth(Journal::ThumbnailWidth, Qt::SmoothTransformation).save(&buffer, "PNG");
        QString problem;
        if (const std::optional<std::int64_t> id = store_->record(recipe, drawnAt, thumbnail, problem)) {
            emit recorded(*id);
        } else {
            // Dropping the connection after a failed write makes the writes still queued return at
            // once, so the failure is reported once and not for each scene.
            store_.reset();
            emit failed(problem);
        }
    }

signals:
    void recorded(qint64 id);
    void failed(const QString& reason);

private:
    QString path_;
    std::unique_ptr<JournalStore> store_;
};

QString Journal::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("journal.sqlite"));
}

Journal::Journal(const QString& path, QObject* parent)
    : QObject(parent)
    , path_(path)
{
    const JournalStore::Opening opening = reader_.open(path_);
    if (!opening.movedTo.isEmpty()) {
        problem_ = QStringLiteral("Il diario delle scene era danneggiato (%1) ed è stato spostato in «%2». Il "
                                  "programma continua senza diario.")
                       .arg(opening.problem, QDir::toNativeSeparators(opening.movedTo));
        // A damaged file that was moved away leaves available_ false and starts no thread.
        return;
    }
    if (!opening.problem.isEmpty()) {
        fail(opening.problem, false);
        return;
    }
    // The reader has opened the file by now, so the thread and the second connection are made only
    // for a journal that can be read.
    available_ = true;
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("Journal"));
    // It has no parent, because Qt refuses to move an object with a parent to another thread. The
    // connection to finished below deletes it instead.
    writer_ = new JournalWriter(path_);
    writer_->moveToThread(thread_.get());
    connect(thread_.get(), &QThread::finished, writer_, &QObject::deleteLater);
    connect(writer_, &JournalWriter::recorded, this, &Journal::recorded);
    connect(writer_, &JournalWriter::failed, this, &Journal::writer_Failed);
    // Below the drawings' workers, which the window waits for.
    thread_->start(QThread::LowPriority);
    QMetaObject::invokeMethod(writer_, &JournalWriter::open, Qt::QueuedConnection);
}

Journal::~Journal()
{
    // Asks for the thread and not for available_: after a later failure the journal is
    // unavailable, but its thread still runs and has to be ended.
    if (thread_) {
        // Blocking, so that the scenes queued before are written first.
        QMetaObject::invokeMethod(writer_, &JournalWriter::close, Qt::BlockingQueuedConnection);
        // quit() comes after the blocking close, since it ends the event loop even when calls are
        // still queued. wait() then keeps the QThread from being destroyed while it runs.
        thread_->quit();
        thread_->wait();
    }
}

void Journal::record(const QString& recipe, const QImage& scene)
{
    if (!available_) {
        return;
    }
    // Taken now, because the writer may reach this scene only after those queued before it.
    const qint64 drawnAt = QDateTime::currentMSecsSinceEpoch();
    QMetaObject::invokeMethod(
        writer_, [writer = writer_, recipe, scene, drawnAt] { writer->write(recipe, scene, drawnAt); },
        Qt::QueuedConnection);
}

void Journal::waitForRecords()
{
    if (available_) {
        // An empty call that waits its turn: when it returns, all calls queued earlier have run.
        // Made from the journal's own thread, it would wait for itself.
        QMetaObject::invokeMethod(
            writer_, [] {}, Qt::BlockingQueuedConnection);
        // The writer's reports of what it wrote are queued for this thread; they arrive before the caller reads.
        QCoreApplication::sendPostedEvents(this);
    }
}

std::vector<JournalEntry> Journal::entries(bool onlyFavourites)
{
    QString problem;
    std::vector<JournalEntry> found
        = available_ ? reader_.entries(onlyFavourites, problem) : std::vector<JournalEntry>();
    if (!problem.isEmpty()) {
        fail(problem, false);
    }
    return found;
}

std::optional<JournalEntry> Journal::neighbour(std::int64_t id, bool older)
{
    QString problem;
    std::optional<JournalEntry> found = available_ ? reader_.neighbour(id, older, problem) : std::nullopt;
    if (!problem.isEmpty()) {
        fail(problem, false);
    }
    return found;
}

std::optional<std::int64_t> Journal::newestId()
{
    QString problem;
    std::optional<std::int64_t> found = available_ ? reader_.newestId(problem) : std::nullopt;
    if (!problem.isEmpty()) {
        fail(problem, false);
    }
    return found;
}

void Journal::setFavourite(std::int64_t id, bool favourite)
{
    if (available_) {
        // This goes through the reader's connection at once and does not wait for scenes still
        // queued with the writer.
        const QString problem = reader_.setFavourite(id, favourite);
        // changed is emitted only after success; a failure ends the journal for this run, like a
        // failed write.
        problem.isEmpty() ? emit changed() : fail(problem, true);
    }
}

void Journal::remove(std::int64_t id)
{
    if (available_) {
        const QString problem = reader_.remove(id);
        problem.isEmpty() ? emit changed() : fail(problem, true);
    }
}

void Journal::writer_Failed(const QString& reason)
{
    fail(reason, true);
}

void Journal::fail(const QString& reason, bool writing)
{
    // The first problem stays. Later ones, such as a report from the writer already on its way,
    // neither replace the text nor emit failed again.
    if (!problem_.isEmpty()) {
        return;
    }
    available_ = false;
    problem_ = QStringLiteral("Il diario delle scene «%1» non si può %2: %3. Il programma continua senza diario.")
                   .arg(QDir::toNativeSeparators(path_),
                        writing ? QStringLiteral("scrivere") : QStringLiteral("aprire"), reason);
    emit failed(problem_);
}

#include "Journal.moc"
