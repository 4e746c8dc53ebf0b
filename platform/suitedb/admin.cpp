/*
 * Creates, opens and maintains a suite database kept in SQLite. An Admin is handed out only after
 * its settings are written, for a new database, or its format and integrity are checked, for an
 * existing one. User changes and script loads each run inside one transaction, and both commit and
 * rollback then try to empty the write-ahead log. A load runs the script under a guard, then
 * brings the tables it wrote into their stored form and refreshes the statistics before
 * committing.
 */
#include "suitedb/admin.h"

#include "suitedb/owner_only_file.h"

#include "base/error.h"
#include "suitedb/column_rules.h"
#include "suitedb/database_file.h"
#include "suitedb/load_guard.h"
#include "suitedb/oracle_dialect.h"
#include "suitedb/oracle_functions.h"
#include "suitedb/password_hash.h"
#include "suitedb/schema.h"
#include "suitedb/sql_script.h"
#include "suitedb/values_insert.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QRegularExpression>
#include <sqlite3.h>

namespace suitedb {
namespace {

// Written by create and compared exactly by open, so changing this text makes existing databases
// refused.
const QString kFormatVersion = QStringLiteral("suite database 1");

void checkSecret(const QString &secret, const QString &what)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!allowed.match(secret).hasMatch())
        throw base::Error(QStringLiteral("A %1 deve ter só letras, dígitos e sublinhados").arg(what));
}

}

SqliteHandle Admin::connect(const QString &path)
{
    // Without the create flag a missing file is an error, not a new empty database; create
    // therefore makes the file beforehand. SQLite keeps registered functions per connection, so
    // each new connection has to register them again.
    SqliteHandle db = openSqlite(path, SQLITE_OPEN_READWRITE);
    registerOracleFunctions(db.get());
    registerColumnRules(db.get());
    return db;
}

Admin Admin::create(const QString &path, const QString &rolePassword)
{
    checkSecret(rolePassword, QStringLiteral("senha da atribuição"));
    // SQLite's name for a database that lives in memory: there is no file to make or remove.
    const bool inMemory = path == QLatin1String(":memory:");
    if (!inMemory) {
        // Outside the try on purpose of the cleanup below: when the file cannot be made, whatever
        // stands at that path is not removed.
        CreateOwnerOnlyFile(path);
        // Journals left beside a file of that name that is gone would be read into the new one.
        for (const QString &journal : journalFiles(path))
            QFile::remove(journal);
    }
    try {
        Admin admin(connect(path));
        useWriteAheadLog(admin.db_.get());
        createSuiteSchema(admin.db_.get());
        admin.setSetting(kFormatSetting, kFormatVersion);
        admin.setSetting(kRolePasswordSetting, hashSecret(rolePassword));
        admin.setSetting(kClockOffsetSetting, QStringLiteral("0"));
        return admin;
    } catch (...) {
        // Half a suite database is no suite database.
        if (!inMemory) {
            // Unwinding has already destroyed the local Admin, so the files are removed after its
            // connection is gone.
            QFile::remove(path);
            for (const QString &journal : journalFiles(path))
                QFile::remove(journal);
        }
        throw;
    }
}

Admin Admin::open(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw base::Error(QStringLiteral("%1 não existe").arg(path));
    Admin admin(connect(path));
    database::ResultSet format;
    try {
        // The first query on the file, so one that is no SQLite database, or lacks the settings
        // table, fails here and is reported by its path.
        format = admin.execute(QStringLiteral("SELECT VALOR FROM \"%1\" WHERE CHAVE = :k").arg(QLatin1String(kSettingTable)),
                               {{QStringLiteral("k"), QString::fromLatin1(kFormatSetting)}});
    } catch (const base::Error &e) {
        rethrowAsForeignDatabase(path, e);
    }
    if (format.rows.isEmpty() || format.rows[0][0].toString() != kFormatVersion)
        throw base::Error(QStringLiteral("%1 não é um banco da suíte: formato desconhecido").arg(path));
    // A damaged file can still answer the few pages read so far; nothing is written into it.
    const database::ResultSet check = admin.execute(QStringLiteral("PRAGMA quick_check(1)"));
    if (check.rows.isEmpty() || check.rows[0][0].toString() != QLatin1String("ok"))
        throw base::Error(QStringLiteral("O banco da suíte %1 está danificado (%2); nada foi gravado nele")
                              .arg(path, check.rows.isEmpty() ? QString() : check.rows[0][0].toString()));
    // Left until the checks have passed, because switching to write-ahead logging can itself write
    // to the file.
    useWriteAheadLog(admin.db_.get());
    return admin;
}

database::ResultSet Admin::execute(const QString &sql, const database::Binds &binds)
{
    // Prepared statements are kept by their text, so a repeated call, such as setUser's insert for
    // each company, only binds new values.
    SqliteStatement &statement = *statements_.entry(sql, engineStatement).statement;
    statement.bind(binds);
    return statement.run();
}

void Admin::runLoadStatement(const QString &sql, StatementCache &shapes)
{
    // Inserts that differ only in their values share one prepared statement: rows (1, 'A') and (2,
    // 'B') have the same shape and are bound by position. Other statements are prepared, run and
    // dropped, so a long script does not fill the cache with them.
    if (const auto insert = splitValuesInsert(sql)) {
        SqliteStatement &statement = *shapes.entry(insert->shape, engineStatement).statement;
        statement.bindInOrder(insert->values);
        statement.run();
    } else {
        runOnce(sql);
    }
}

void Admin::runOnce(const QString &sql)
{
    SqliteStatement statement(db_.get(), engineStatement(sql));
    statement.bind({});
    statement.run();
}

// IMMEDIATE takes the write lock at the start, so another writer is met here and not halfway
// through the changes.
void Admin::begin() { execute(QStringLiteral("BEGIN IMMEDIATE")); }
void Admin::commit()
{
    execute(QStringLiteral("COMMIT"));
    emptyLog();
}

void Admin::rollback()
{
    // The result is ignored because callers are already handling an error that must reach the
    // user. SQLite may also have rolled back by itself, and then this statement fails harmlessly.
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    emptyLog();
}

void Admin::emptyLog()
{
    // A reader still reading keeps the log until the next writer: it is not waited for.
    sqlite3_busy_timeout(db_.get(), 0);
    // TRUNCATE copies the log into the database and cuts the log file to zero bytes. Failure loses
    // nothing: committed changes stay readable from the log.
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // The timeout belongs to the connection, so leaving it at zero would make later statements
    // fail at once on a lock.
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
}

void Admin::setSetting(const char *key, const QString &value)
{
    execute(QStringLiteral("INSERT OR REPLACE INTO \"%1\" (CHAVE, VALOR) VALUES (:k, :v)").arg(QLatin1String(kSettingTable)),
            {{QStringLiteral("k"), QString::fromLatin1(key)}, {QStringLiteral("v"), value}});
}

void Admin::setUser(const QString &rawName, const QString &password, const QList<double> &companies)
{
    // Stored in upper case without outer spaces: " ana " becomes "ANA". The pattern allows one
    // letter and up to 29 more characters.
    const QString name = rawName.trimmed().toUpper();
    static const QRegularExpression validName(QStringLiteral("^[A-Z][A-Z0-9_$#]{0,29}$"));
    if (!validName.match(name).hasMatch())
        throw base::Error(QStringLiteral("Um nome de usuário começa com uma letra e tem no máximo 30 letras, dígitos, _, $ ou #"));
    if (password.isEmpty())
        throw base::Error(QStringLiteral("A senha não pode ser vazia"));
    begin();
    try {
        execute(QStringLiteral("INSERT OR REPLACE INTO \"%1\" (USUARIO, SENHA) VALUES (:u, :s)").arg(QLatin1String(kUserTable)),
                {{QStringLiteral("u"), name}, {QStringLiteral("s"), hashSecret(password)}});
        // The given list replaces the old one: companies not in it are withdrawn, and an empty
        // list leaves the user with none.
        execute(QStringLiteral("DELETE FROM \"%1\" WHERE USUARIO = :u").arg(QLatin1String(kUserCompanyTable)),
                {{QStringLiteral("u"), name}});
        for (double company : companies)
            execute(QStringLiteral("INSERT OR IGNORE INTO \"%1\" (USUARIO, CODIGO_EMPRESA) VALUES (:u, :c)").arg(QLatin1String(kUserCompanyTable)),
                    {{QStringLiteral("u"), name}, {QStringLiteral("c"), company}});
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

int Admin::loadScript(const QString &script)
{
    QByteArray bytes = script.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return loadScript(buffer);
}

int Admin::loadScript(QIODevice &script)
{
    ScriptReader reader(script);
    int count = 0;
    // The line of the statement being run, for the error text; 0 means that no line is to be
    // named.
    int line = 0;
    begin();
    try {
        // Declared outside the block because the names of the written tables are needed after the
        // guard has ended. The load's own updates and ANALYZE run without the guard.
        QSet<QString> written;
        {
            LoadGuard guard(db_.get());
            // Prepared under this load's guard, and finalised before it ends.
            StatementCache shapes(db_.get());
            ScriptStatement statement;
            for (;;) {
                line = 0; // a fault in the script's bytes names its own line
                if (!reader.next(statement))
                    break;
                line = statement.line;
                LoadGuard::requireDataStatement(statement.sql);
                try {
                    runLoadStatement(statement.sql, shapes);
                } catch (const base::Error &e) {
                    // When the guard refused the statement, its own text replaces the engine's
                    // error.
                    const QString refusal = guard.takeRefusal();
                    throw refusal.isEmpty() ? e : base::Error(refusal);
                }
                ++count;
            }
            written = guard.writtenTables();
        }
        // The line is 0 again once the script has ended, so a failure from here on is reported
        // without one.
        for (const QString &table : written)
            storeAsTheServer(table);
        analyze();
        commit();
    } catch (const base::Error &e) {
        rollback();
        const QString where = line > 0 ? QStringLiteral("linha %1: ").arg(line) : QString();
        // An engine text may quote a whole token of the script, megabytes long.
        throw base::Error(QStringLiteral("%1%2 (nada foi carregado)").arg(where, base::Clipped(e.text())));
    }
    return count;
}

void Admin::storeAsTheServer(const QString &table)
{
    const database::ResultSet columns = execute(QStringLiteral("SELECT name, type FROM pragma_table_info(:t)"), {{QStringLiteral("t"), table}});
    QStringList assignments, differences;
    for (const QVariantList &column : columns.rows) {
        const QString name = u'"' + column[0].toString() + u'"';
        // An SQL expression over the column that gives the form to keep; an empty one means the
        // column needs no change.
        const QString stored = storedValue(name, column[1].toString());
        if (stored.isEmpty())
            continue;
        assignments << QStringLiteral("%1 = %2").arg(name, stored);
        // IS NOT also compares nulls: an empty text against NULL counts as different, where <>
        // would yield NULL and skip the row.
        differences << QStringLiteral("%1 IS NOT %2").arg(name, stored);
    }
    // With no column to change, the UPDATE would have an empty SET list and not parse.
    if (assignments.isEmpty())
        return;
    // Fails as the server would have failed the statement that wrote the value: an empty text
    // in a NOT NULL column, two values rounded onto one key.
    SqliteStatement statement(db_.get(), QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3")
                                             .arg(table, assignments.join(QStringLiteral(", ")), differences.join(QStringLiteral(" OR "))));
    statement.bind({});
    statement.run();
}

// Collects the index statistics that SQLite's planner uses; called within a load, it is undone
// with the load.
void Admin::analyze() { execute(QStringLiteral("ANALYZE")); }

void Admin::setClockOffset(qint64 seconds) { setSetting(kClockOffsetSetting, QString::number(seconds)); }

}
