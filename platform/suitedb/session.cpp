/*
 * Gives callers a server-like session over an SQLite file. Logon installs the SQL functions and
 * the read guard first, then checks the file's format and the credentials, and loads the login's
 * companies last. Execution handles role changes and routine blocks itself; other statements are
 * checked, translated and run through the statement cache. The SQL functions and the guard receive
 * a raw pointer to the session and read its user, companies, working company and role flag, so the
 * object must stay in place while its connection is in use.
 */
#include "suitedb/session.h"

#include "suitedb/computed_types.h"
#include "base/error.h"
#include "base/wipe_secret.h"
#include "suitedb/database_file.h"
#include "suitedb/oracle_date.h"
#include "suitedb/oracle_dialect.h"
#include "suitedb/oracle_functions.h"
#include "suitedb/password_hash.h"
#include "suitedb/routine.h"
#include "suitedb/schema.h"
#include "suitedb/server_syntax.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <sqlite3.h>

namespace suitedb {
namespace {

// A computed column that is NULL in every row says nothing by its values; it keeps the
// type the server would describe it with.
void describeNullColumns(const QString &sql, StatementCache::Entry &entry, database::ResultSet &result)
{
    for (int c = 0; c < result.columns.size(); ++c) {
        if (!result.columns[c].declaredType.isEmpty())
            continue;
        // Also true when there are no rows, so an empty result still describes its computed
        // columns.
        const bool allNull = std::all_of(result.rows.cbegin(), result.rows.cend(), [c](const QVariantList &row) { return row[c].isNull(); });
        if (!allNull)
            continue;
        // The type is kept with the cached statement, by column position, so running the same text
        // again does not work it out anew.
        auto known = entry.computedTypes.constFind(c);
        if (known == entry.computedTypes.cend())
            known = entry.computedTypes.insert(c, computedColumnType(sql, c));
        result.columns[c].declaredType = *known;
    }
}

// An unquoted password is an identifier to the server: upper-cased, and refused when it does
// not start with a letter.
QString bareRolePassword(const QString &text)
{
    // `abc1` becomes ABC1, while `1abc` and an empty text are refused. A quoted password does not
    // come through here and keeps its letter case.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
    if (!identifier.match(text).hasMatch())
        throw base::Error(QStringLiteral("ORA-00988: senha ausente ou inválida"));
    return text.toUpper();
}

// A caller's statement runs here only if it also parses on the server.
QString checkedEngineStatement(const QString &oracleSql)
{
    // The check reads the caller's own text, so it must come before the translation.
    requireServerSyntax(oracleSql);
    return engineStatement(oracleSql);
}

// One text for an unknown login, a wrong password and an empty one, so the answer does not tell
// them apart.
const QString kLogonDenied = QStringLiteral("ORA-01017: nome de usuário/senha inválido; logon negado");

// Reads of the engine's own tables from inside the engine, never from a caller's statement.
class EngineReading {
public:
    // Restores the value it found rather than false, so a guard nested inside another does not
    // close the outer one early. The destructor does this on exceptions too. It holds a reference
    // and must not outlive the session.
    explicit EngineReading(bool &flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~EngineReading() { flag_ = before_; }

private:
    bool &flag_;
    bool before_;
};

}

std::unique_ptr<Session> Session::logon(const QString &file, const QString &user, const QString &password)
{
    if (file.trimmed().isEmpty())
        throw base::Error(QStringLiteral("ORA-12162: TNS:o nome do serviço de rede foi especificado incorretamente"));
    if (!QFileInfo(file).isFile())
        throw base::Error(QStringLiteral("ORA-12154: TNS:não foi possível resolver o identificador de conexão especificado (%1)").arg(base::Clipped(file)));
    std::unique_ptr<Session> session(new Session(openForReading(file)));
    sqlite3 *db = session->db_.get();
    sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    registerOracleFunctions(db);
    session->installFunctions();
    // SQLite consults the authorizer while it compiles a statement, so it is in place before the
    // first one below. Moving the unique_ptr out to the caller does not move the session it points
    // to.
    sqlite3_set_authorizer(db, &Session::authorize, session.get());

    QString format;
    try {
        // SQLite can open a file without examining its content, so a file that is no database, or
        // one without the settings table, may fail as late as this read.
        format = session->setting(kFormatSetting);
    } catch (const base::Error &e) {
        rethrowAsForeignDatabase(file, e);
    }
    if (format.isEmpty())
        throw base::Error(QStringLiteral("%1 não é um banco da suíte").arg(file));

    // Covers both the login and the company queries. Being declared after `session`, it is
    // destroyed first when an exception leaves the function, so its reset still reaches a live
    // object.
    EngineReading reading(session->engineReading_);
    const QString name = user.trimmed().toUpper();
    SqliteStatement find(db, QStringLiteral("SELECT SENHA FROM \"%1\" WHERE USUARIO = :u").arg(QLatin1String(kUserTable)));
    find.bind({{QStringLiteral("u"), name}});
    const database::ResultSet found = find.run();
    const QString stored = found.rows.isEmpty() ? unmatchableHash() : found.rows[0][0].toString();
    // The hash comparison stands first on purpose: || stops at the first true operand, so testing
    // for a missing login or an empty password before it would skip the slow hash and make those
    // answers faster.
    if (!secretMatches(password, stored) || found.rows.isEmpty() || password.isEmpty())
        throw base::Error(kLogonDenied);
    session->user_ = name;

    SqliteStatement grants(db, QStringLiteral("SELECT CODIGO_EMPRESA FROM \"%1\" WHERE USUARIO = :u").arg(QLatin1String(kUserCompanyTable)));
    grants.bind({{QStringLiteral("u"), name}});
    // Codes are kept as doubles, the form in which the permission function and the company change
    // compare them.
    for (const QVariantList &row : grants.run().rows)
        session->companies_.append(row[0].toDouble());
    return session;
}

Session::~Session() = default;

QString Session::setting(const char *key)
{
    // Opens the engine's tables for this one read, even when it happens in the middle of a
    // caller's statement, as it does for the clock. A missing key and a NULL value both come back
    // as an empty text.
    EngineReading reading(engineReading_);
    SqliteStatement statement(db_.get(), QStringLiteral("SELECT VALOR FROM \"%1\" WHERE CHAVE = :k").arg(QLatin1String(kSettingTable)));
    statement.bind({{QStringLiteral("k"), QString::fromLatin1(key)}});
    const database::ResultSet result = statement.run();
    return result.rows.isEmpty() ? QString() : result.rows[0][0].toString();
}

void Session::installFunctions()
{
    // Their answers change within a statement's life (working company, clock), so none
    // of them is deterministic.
    registerRoutine(db_.get(), "korva_get_empresa", 0, 0, getEmpresaFunction, this, false);
    registerRoutine(db_.get(), "korva_permissao_empresa", 1, 1, permissaoEmpresaFunction, this, false);
    registerRoutine(db_.get(), "korva_sysdate", 0, 0, sysdateFunction, this, false);
    registerRoutine(db_.get(), "korva_user", 0, 0, userFunction, this, false);
}

// Called by SQLite for each access a statement makes while it is being compiled; a denial makes
// the compilation fail.
int Session::authorize(void *self, int action, const char *a, const char *, const char *, const char *)
{
    const auto *session = static_cast<Session *>(self);
    if (action != SQLITE_READ || !a)
        return SQLITE_OK;
    const QString table = QString::fromUtf8(a);
    // Tested before the role, so enabling the role does not open the engine's own tables to a
    // caller's statement.
    if (isEngineTable(table))
        return session->engineReading_ ? SQLITE_OK : SQLITE_DENY;
    // A '$' in the stored name marks a table that needs the role. DUAL has none and can be read
    // without it.
    if (table.contains(u'$') && !session->roleEnabled_)
        return SQLITE_DENY;
    return SQLITE_OK;
}

void Session::getEmpresaFunction(sqlite3_context *ctx, int, sqlite3_value **, void *owner)
{
    const auto *session = static_cast<Session *>(owner);
    // NULL means no company was set, or it was cleared. Company 0, once set, comes back as 0.
    if (session->company_)
        sqlite3_result_double(ctx, *session->company_);
    else
        sqlite3_result_null(ctx);
}

void Session::permissaoEmpresaFunction(sqlite3_context *ctx, int, sqlite3_value **argv, void *owner)
{
    const auto *session = static_cast<Session *>(owner);
    // A NULL argument gives 0 rather than NULL, so the result is 0 or 1 in any condition.
    const bool allowed = sqlite3_value_type(argv[0]) != SQLITE_NULL
                         && session->companies_.contains(sqlite3_value_double(argv[0]));
    sqlite3_result_int(ctx, allowed ? 1 : 0);
}

void Session::sysdateFunction(sqlite3_context *ctx, int, sqlite3_value **, void *owner)
{
    auto *session = static_cast<Session *>(owner);
    // Read again on each call, so a changed offset counts from the next call on. A missing or
    // non-numeric setting converts to 0 and leaves the machine's local time; 3600 turns 10:00:00
    // into 11:00:00.
    const qint64 offset = session->setting(kClockOffsetSetting).toLongLong();
    const QDateTime now = QDateTime::currentDateTime().addSecs(offset);
    const QByteArray text = dateToStored(now).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text before the local buffer goes away.
    sqlite3_result_text(ctx, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Session::userFunction(sqlite3_context *ctx, int, sqlite3_value **, void *owner)
{
    const QByteArray name = static_cast<Session *>(owner)->user_.toUtf8();
    sqlite3_result_text(ctx, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
}

database::ResultSet Session::execute(const QString &sql, const database::Binds &binds)
{
    // These forms are not SQL the embedded engine can run, so they are taken out first and
    // answered with a result without columns or rows.
    if (runSessionStatement(sql, binds))
        return {};
    StatementCache::Entry &entry = statements_.entry(sql, checkedEngineStatement);
    // Bound on each run, since the statement may come from the cache and values differ between
    // calls.
    entry.statement->bind(binds);
    database::ResultSet result = entry.statement->run();
    describeNullColumns(sql, entry, result);
    return result;
}

bool Session::runSessionStatement(const QString &sql, const database::Binds &binds)
{
    // Group 2 is a quoted password, group 3 a bare one. The bare form may be empty, so a statement
    // with nothing after "BY " still matches and gets the password error.
    static const QRegularExpression roleStatement(
        QStringLiteral("^\\s*SET\\s+ROLE\\s+(\\S+)\\s+IDENTIFIED\\s+BY\\s+(?:\"([^\"]*)\"|(\\S*))\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Accepts one call with at most one parenthesised argument and no nested parentheses. "BEGIN
    // KORVA.PKG_KORVA.SET_EMPRESA( :EMP ); END;" gives the routine name and ":EMP"; a call without
    // parentheses gives an empty argument.
    static const QRegularExpression block(
        QStringLiteral("^\\s*BEGIN\\s+([A-Za-z0-9_$#.]+)\\s*(?:\\(\\s*([^()]*?)\\s*\\))?\\s*;\\s*END\\s*;\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = roleStatement.match(sql); m.hasMatch()) {
        // hasCaptured tells an empty quoted password from an absent one: "" goes on to setRole,
        // which refuses it, and is not treated as a bare identifier.
        QString password = m.hasCaptured(2) ? m.captured(2) : bareRolePassword(m.captured(3));
        // Declared before setRole runs, so the wipe also happens when setRole throws.
        base::WipedOnExit wipe(password);
        setRole(m.captured(1), password);
        return true;
    }
    if (const auto m = block.match(sql); m.hasMatch()) {
        callRoutine(m.captured(1), m.captured(2), binds);
        return true;
    }
    return false;
}

void Session::setRole(const QString &role, const QString &password)
{
    if (role.compare(QLatin1String("KORVA_USER"), Qt::CaseInsensitive) != 0)
        throw base::Error(QStringLiteral("ORA-01919: a atribuição '%1' não existe").arg(role.toUpper()));
    const QString stored = setting(kRolePasswordSetting);
    // An empty stored value means that no role password is configured, and the role then stays
    // closed whatever is given.
    if (password.isEmpty() || stored.isEmpty() || !secretMatchesRemembered(password, stored))
        throw base::Error(QStringLiteral("ORA-01979: senha ausente ou inválida para a atribuição 'KORVA_USER'"));
    // Reached only after the checks above have passed; a refused attempt leaves the flag as it
    // was.
    roleEnabled_ = true;
}

void Session::callRoutine(const QString &routine, const QString &argument, const database::Binds &binds)
{
    const QString name = routine.toUpper();
    if (name == u"KORVA.SET_NLS_PARAMETERS" && argument.isEmpty())
        return; // the embedded engine has one set of national-language settings
    if (name != u"KORVA.PKG_KORVA.SET_EMPRESA" || argument.isEmpty())
        throw base::Error(QStringLiteral("ORA-06550: PLS-00201: o identificador '%1' deve ser declarado").arg(name));

    QVariant value;
    if (argument.startsWith(u':')) {
        // Bind names carry no colon, so it is cut from the argument first: ":EMP" finds a bind
        // called "emp".
        const auto found = std::find_if(binds.begin(), binds.end(), [&](const auto &b) {
            return b.first.compare(argument.mid(1), Qt::CaseInsensitive) == 0;
        });
        if (found == binds.end())
            throw base::Error(QStringLiteral("ORA-01008: nem todas as variáveis foram vinculadas"));
        value = found->second;
    } else {
        // A literal stays text here and is converted below, so "12" becomes 12.0.
        value = argument;
    }
    if (value.isNull()) {
        // A null bind is the way to clear the working company, and it needs no permission.
        company_.reset();
        return;
    }
    bool ok = false;
    const double code = value.toDouble(&ok);
    // The conversion also accepts texts such as "inf" and "nan", which are no company codes, hence
    // the finite test.
    if (!ok || !std::isfinite(code))
        throw base::Error(QStringLiteral("ORA-01722: número inválido"));
    // Company 0 is "none", where a session set-up without a company lands.
    if (code != 0 && !companies_.contains(code))
        throw base::Error(QStringLiteral("ORA-20001: Usuário %1 sem permissão para a empresa %2").arg(user_, QString::number(code, 'g', 17)));
    // Assigned last, so a refused change keeps the company that was set before.
    company_ = code;
}

}
