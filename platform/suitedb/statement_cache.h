#pragma once

#include "suitedb/sqlite_statement.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>

namespace suitedb {

// The prepared statements of one connection, by the caller's statement text: a text is
// rewritten and prepared once, then run again with new binds. The cache belongs to the
// connection and must be destroyed before it.
class StatementCache {
public:
    struct Entry {
        std::unique_ptr<SqliteStatement> statement;
        // What is known of the text's result columns beyond the prepared statement, by
        // column: worked out once per text, as the text alone decides it.
        QHash<int, QString> computedTypes;
        quint64 lastUse = 0;
    };

    explicit StatementCache(sqlite3 *db) : db_(db) {}

    // The entry for `sql`, prepared from rewrite(sql) the first time. A text that
    // fails to prepare is not kept, so it is prepared afresh at its next run.
    Entry &entry(const QString &sql, const std::function<QString(const QString &)> &rewrite);
    quint64 prepared() const { return prepared_; }

private:
    sqlite3 *db_;
    std::unordered_map<QString, Entry> entries_;
    quint64 uses_ = 0;
    quint64 prepared_ = 0;
};

}
