#pragma once

#include "journal/Journal.h"
#include "journal/JournalStore.h"

#include <QBuffer>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// The PNG of a thumbnail of one colour: small in the file, a whole thumbnail once decoded.
inline QByteArray PlainThumbnail()
{
    QImage plain(Journal::ThumbnailWidth, 111, QImage::Format_RGB32);
    plain.fill(qRgb(10, 20, 60));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    plain.save(&buffer, "PNG");
    return png;
}

// A journal of count scenes at path, made in one transaction, in the order of their drawnAt (0, 1, …), each
// with the same thumbnail. Returns false when it could not be made.
inline bool FillJournal(const QString& path, int count, bool favourites, const QByteArray& thumbnail)
{
    {
        JournalStore store;
        if (!store.open(path).problem.isEmpty()) {
            return false;
        }
    }
    bool made = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        database.setDatabaseName(path);
        if (database.open()) {
            QSqlQuery query(database);
            made = query.exec(QStringLiteral("BEGIN"));
            query.prepare(
                QStringLiteral("INSERT INTO scenes (recipe, drawn_at, thumbnail, favourite) VALUES (?, ?, ?, ?)"));
            for (int number = 0; made && number < count; ++number) {
                query.addBindValue(QStringLiteral("iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0"));
                query.addBindValue(qlonglong(number));
                query.addBindValue(thumbnail);
                query.addBindValue(favourites ? 1 : 0);
                made = query.exec();
            }
            made = made && query.exec(QStringLiteral("COMMIT"));
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return made;
}
