#pragma once

#include "database/session.h"
#include "suitedb/sqlite_statement.h"
#include "suitedb/statement_cache.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct sqlite3_context;
struct sqlite3_value;

namespace suitedb {

// One logged-in database session, as the suite's server keeps it: its user, whether the
// role KORVA_USER is enabled, and the working company. It only reads the database.
class Session : public database::Session {
public:
    // Checks the login; throws base::Error with the server's message when it fails.
    static std::unique_ptr<Session> logon(const QString &file, const QString &user, const QString &password);
    ~Session() override;

    // Runs one statement: a query, a session statement (SET ROLE ...) or an anonymous
    // block calling the suite's session routines.
    database::ResultSet execute(const QString &sql, const database::Binds &binds) override;

    bool roleEnabled() const { return roleEnabled_; }
    // Statement texts prepared by this session so far, for measurements and tests.
    quint64 statementsPrepared() const { return statements_.prepared(); }

private:
    explicit Session(SqliteHandle db) : db_(std::move(db)), statements_(db_.get()) {}
    void installFunctions();
    QString setting(const char *key);
    bool runSessionStatement(const QString &sql, const database::Binds &binds);
    void setRole(const QString &role, const QString &password);
    void callRoutine(const QString &routine, const QString &argument, const database::Binds &binds);

    static int authorize(void *self, int action, const char *a, const char *b, const char *, const char *);
    static void getEmpresaFunction(sqlite3_context *ctx, int, sqlite3_value **, void *owner);
    static void permissaoEmpresaFunction(sqlite3_context *ctx, int, sqlite3_value **argv, void *owner);
    static void sysdateFunction(sqlite3_context *ctx, int, sqlite3_value **, void *owner);
    static void userFunction(sqlite3_context *ctx, int, sqlite3_value **, void *owner);

    SqliteHandle db_;
    // Declared after db_: its statements are finalised before the database closes.
    StatementCache statements_;
    QString user_;
    QList<double> companies_;
    bool roleEnabled_ = false;
    bool engineReading_ = false;
    std::optional<double> company_;
};

}
