/*
 * Opens a database file for reading in the mode its volume permits, and switches a database to
 * write-ahead logging.
 */
#include "suitedb/database_file.h"

#include <QFile>
#include <QStorageInfo>
#include <QUrl>
#include <sqlite3.h>

namespace suitedb {

QStringList journalFiles(const QString &path)
{
    return {path + QStringLiteral("-wal"), path + QStringLiteral("-shm"), path + QStringLiteral("-journal")};
}

bool onReadOnlyVolume(const QString &path) { return QStorageInfo(path).isReadOnly(); }

SqliteHandle openForReading(const QString &path)
{
    const QStringList journals = journalFiles(path);
    // Immutable mode ignores journals, so a leftover log with committed data rules it out.
    const bool unchanging = onReadOnlyVolume(path) && std::none_of(journals.begin(), journals.end(), [](const QString &f) {
        return QFile::exists(f);
    });
    if (!unchanging)
        return openSqlite(path, SQLITE_OPEN_READONLY);
    // The option can only be passed in a URI; encoding keeps a ? or # in the path from being read
    // as syntax.
    const QString uri = QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded()) + QStringLiteral("?immutable=1");
    return openSqlite(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

void useWriteAheadLog(sqlite3 *db)
{
    SqliteStatement(db, QStringLiteral("PRAGMA journal_mode = WAL")).run();
}

}
