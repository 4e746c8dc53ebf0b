#pragma once

#include "suitedb/result_set.h"
#include "suitedb/sqlite_statement.h"

#include <QList>
#include <QString>

namespace suitedb {

// The administrator's access to a suite database file: creating it, logins, loading data
// and the server clock. The report library never uses it.
class Admin {
public:
    // A new, empty suite database; fails when the file exists.
    static Admin create(const QString &path, const QString &rolePassword);
    static Admin open(const QString &path);

    // Adds or replaces a login allowed to work for `companies`.
    void setUser(const QString &name, const QString &password, const QList<double> &companies);
    // Runs a script written with the contract's names, all or nothing; returns the
    // number of statements run.
    int loadScript(const QString &script);
    void setClockOffset(qint64 seconds);

    // One statement with the contract's names, for generated data.
    ResultSet execute(const QString &sql, const Binds &binds = {});
    void begin();
    void commit();
    void rollback();

private:
    explicit Admin(SqliteHandle db) : db_(std::move(db)) {}
    void setSetting(const char *key, const QString &value);
    SqliteHandle db_;
};

}
