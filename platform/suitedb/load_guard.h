#pragma once

#include <QSet>
#include <QString>
#include <utility>

struct sqlite3;

namespace suitedb {

// While it lives, the connection runs only what a data load may: inserting, updating and
// deleting rows of the contract's tables, reading them and calling functions. Anything
// else (schema changes, PRAGMA, ATTACH, transaction control, the engine's own tables) is
// refused when the statement is prepared, and so is a recursive query: the one way a
// statement could make rows without end while it holds the write lock.
class LoadGuard {
public:
    explicit LoadGuard(sqlite3 *db);
    ~LoadGuard();
    LoadGuard(const LoadGuard &) = delete;
    LoadGuard &operator=(const LoadGuard &) = delete;

    // Refuses a statement whose text is not of a kind a load may run at all.
    static void requireDataStatement(const QString &sql);
    // Why the guard refused a statement since the last call; empty when it did not.
    QString takeRefusal() { return std::exchange(refusal_, QString()); }
    // The stored names of the tables written so far.
    QSet<QString> writtenTables() const;

private:
    static int authorize(void *self, int action, const char *a, const char *b, const char *, const char *);

    sqlite3 *db_;
    QString refusal_;
    quint64 written_ = 0; // a bit per contract table, by its place in the contract's list
};

}
