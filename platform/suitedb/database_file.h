#pragma once

#include "suitedb/sqlite_statement.h"

#include <QStringList>

namespace suitedb {

// The files SQLite keeps beside a database while it is written to: its write-ahead log,
// the log's shared index and a rollback journal.
QStringList journalFiles(const QString &path);

// Whether the database lies on a volume nothing can write to.
bool onReadOnlyVolume(const QString &path);

// Opens a database for reading only. A read-only volume has no room for the shared index
// of the write-ahead log, and no writer either: a file there without journals is read as
// unchanging.
SqliteHandle openForReading(const QString &path);

// Switches the file to the write-ahead log, so readers go on reading the last committed
// data while a writer writes.
void useWriteAheadLog(sqlite3 *db);

}
