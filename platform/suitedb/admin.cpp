#include "suitedb/admin.h"

#include "suitedb/contract_names.h"
#include "base/error.h"
#include "suitedb/oracle_functions.h"
#include "suitedb/password_hash.h"
#include "suitedb/schema.h"
#include "suitedb/sql_script.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace suitedb {
namespace {

const QString kFormatVersion = QStringLiteral("suite database 1");

void checkSecret(const QString &secret, const QString &what)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!allowed.match(secret).hasMatch())
        throw base::Error(QStringLiteral("The %1 must be made of letters, digits and underscores only").arg(what));
}

}

Admin Admin::create(const QString &path, const QString &rolePassword)
{
    checkSecret(rolePassword, QStringLiteral("role password"));
    if (QFileInfo::exists(path))
        throw base::Error(QStringLiteral("%1 already exists").arg(path));
    Admin admin(openSqlite(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    registerOracleFunctions(admin.db_.get());
    createSuiteSchema(admin.db_.get());
    admin.setSetting(kFormatSetting, kFormatVersion);
    admin.setSetting(kRolePasswordSetting, hashSecret(rolePassword));
    admin.setSetting(kClockOffsetSetting, QStringLiteral("0"));
    return admin;
}

Admin Admin::open(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw base::Error(QStringLiteral("%1 does not exist").arg(path));
    Admin admin(openSqlite(path, SQLITE_OPEN_READWRITE));
    registerOracleFunctions(admin.db_.get());
    ResultSet format;
    try {
        format = admin.execute(QStringLiteral("SELECT VALOR FROM \"%1\" WHERE CHAVE = :k").arg(QLatin1String(kSettingTable)),
                               {{QStringLiteral("k"), QString::fromLatin1(kFormatSetting)}});
    } catch (const base::Error &e) {
        rethrowAsForeignDatabase(path, e);
    }
    if (format.rows.isEmpty() || format.rows[0][0].toString() != kFormatVersion)
        throw base::Error(QStringLiteral("%1 is not a suite database: unknown format").arg(path));
    return admin;
}

ResultSet Admin::execute(const QString &sql, const Binds &binds)
{
    SqliteStatement statement(db_.get(), translateContractNames(sql));
    statement.bind(binds);
    return statement.run();
}

void Admin::begin() { execute(QStringLiteral("BEGIN IMMEDIATE")); }
void Admin::commit() { execute(QStringLiteral("COMMIT")); }
void Admin::rollback() { sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr); }

void Admin::setSetting(const char *key, const QString &value)
{
    execute(QStringLiteral("INSERT OR REPLACE INTO \"%1\" (CHAVE, VALOR) VALUES (:k, :v)").arg(QLatin1String(kSettingTable)),
            {{QStringLiteral("k"), QString::fromLatin1(key)}, {QStringLiteral("v"), value}});
}

void Admin::setUser(const QString &rawName, const QString &password, const QList<double> &companies)
{
    const QString name = rawName.trimmed().toUpper();
    static const QRegularExpression validName(QStringLiteral("^[A-Z][A-Z0-9_$#]{0,29}$"));
    if (!validName.match(name).hasMatch())
        throw base::Error(QStringLiteral("A user name starts with a letter and holds at most 30 letters, digits, _, $ or #"));
    if (password.isEmpty())
        throw base::Error(QStringLiteral("The password must not be empty"));
    begin();
    try {
        execute(QStringLiteral("INSERT OR REPLACE INTO \"%1\" (USUARIO, SENHA) VALUES (:u, :s)").arg(QLatin1String(kUserTable)),
                {{QStringLiteral("u"), name}, {QStringLiteral("s"), hashSecret(password)}});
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
    const QList<ScriptStatement> statements = splitSqlScript(script);
    begin();
    for (const ScriptStatement &statement : statements) {
        try {
            execute(statement.sql);
        } catch (const base::Error &e) {
            rollback();
            throw base::Error(QStringLiteral("line %1: %2 (nothing was loaded)").arg(statement.line).arg(e.text()));
        }
    }
    commit();
    return static_cast<int>(statements.size());
}

void Admin::setClockOffset(qint64 seconds) { setSetting(kClockOffsetSetting, QString::number(seconds)); }

}
