#pragma once

#include <QSet>
#include <QString>
#include <utility>

struct sqlite3;

namespace suitedb {

// While it lives, the connection runs only what a data load may: inserting, updating and
// deleting rows of the contract's tables, reading them and calling functions. Anything
// else (schema changes, PRAGMA, ATTACH, transaction control, the engine's own tables) is
// refused when the statement is prepared.
class LoadGuard {
public:
    explicit LoadGuard(sqlite3 *db);
    ~LoadGuard();
    LoadGuard(const LoadGuard &) = delete;
    LoadGuard &operator=(const LoadGuard &) = delete;

    // Whether a statement's text is of a kind a load may run at all.
    static bool isDataStatement(const QString &sql);
    // Whether the guard refused something since the last call.
    bool takeRefusal() { return std::exchange(refused_, false); }
    // The stored names of the tables written so far.
    QSet<QString> writtenTables() const;

private:
    static int authorize(void *self, int action, const char *a, const char *b, const char *, const char *);

    sqlite3 *db_;
    bool refused_ = false;
    quint64 written_ = 0; // a bit per contract table, by its place in the contract's list
};

}
