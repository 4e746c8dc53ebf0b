#pragma once

#include "database/result_set.h"
#include "suitedb/sqlite_statement.h"
#include "suitedb/statement_cache.h"

#include <QList>
#include <QString>

class QIODevice;

namespace suitedb {

// The administrator's access to a suite database file: creating it, logins, loading data
// and the server clock. The report library never uses it.
class Admin {
public:
    // A new, empty suite database; fails when the file exists. ":memory:" makes one in memory.
    static Admin create(const QString &path, const QString &rolePassword);
    static Admin open(const QString &path);

    // Adds or replaces a login allowed to work for `companies`.
    void setUser(const QString &name, const QString &password, const QList<double> &companies);
    // Runs a data script written with the contract's names, statement by statement and all
    // or nothing, then refreshes the planner's statistics; returns the number of statements
    // run. Only rows of the contract's tables may be inserted, updated and deleted; an error
    // names the statement's line.
    int loadScript(QIODevice &script);
    int loadScript(const QString &script);
    // Gathers the statistics the query planner chooses its indexes by.
    void analyze();
    void setClockOffset(qint64 seconds);

    // One statement with the contract's names, for generated data.
    database::ResultSet execute(const QString &sql, const database::Binds &binds = {});
    void begin();
    void commit();
    void rollback();

private:
    static SqliteHandle connect(const QString &path);
    explicit Admin(SqliteHandle db) : db_(std::move(db)), statements_(db_.get()) {}
    void setSetting(const char *key, const QString &value);
    // Copies the write-ahead log into the file and empties it: the file alone then holds
    // the data, and an undone load leaves no log behind.
    void emptyLog();
    // Puts the table's values as the server stores them: no empty text, numbers rounded to
    // their column's scale.
    void storeAsTheServer(const QString &table);
    // A load's statement: an INSERT of literals by its prepared shape, anything else once.
    void runLoadStatement(const QString &sql, StatementCache &shapes);
    // A statement run once: a load's thousands of texts would only churn the cache.
    void runOnce(const QString &sql);
    SqliteHandle db_;
    StatementCache statements_; // declared after db_: finalised before it closes
};

}
