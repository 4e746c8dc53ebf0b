#pragma once

#include "base/error.h"
#include "database/result_set.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace suitedb {

struct SqliteCloser {
    void operator()(sqlite3 *db) const;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 5000;

// Opens a database file; throws when it cannot be opened.
SqliteHandle openSqlite(const QString &path, int flags);

// The connection's last error, worded as the suite's server words it where it has words for
// it; a file that cannot be read, is damaged or is locked is said so, with its path.
QString engineMessage(sqlite3 *db);

// Reading the engine's own settings of `path` failed: a missing table means some other
// program's database; anything else (a damaged or locked file) already says what it is.
[[noreturn]] void rethrowAsForeignDatabase(const QString &path, const base::Error &error);

// One prepared statement, finalised when it goes out of scope.
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bind(const database::Binds &binds);
    // Binds the statement's parameters by position.
    void bindInOrder(const QVariantList &values);
    // Steps to the end, collecting the rows.
    database::ResultSet run();

private:
    void bindValue(int index, const QVariant &value);
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

}
