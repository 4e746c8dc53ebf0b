/*
 * Opens SQLite databases and runs prepared statements on them, throwing base::Error when a step
 * fails. A statement is prepared by its constructor, given its values by bind() or bindInOrder(),
 * and then run, which collects the rows and resets it for the next round. Engine failures go
 * through engineMessage(), which reads the connection's last error and so must be called before
 * another call on that connection replaces it. Empty text counts as NULL both when it is bound and
 * when it is read.
 */
#include "suitedb/sqlite_statement.h"

#include "suitedb/contract_names.h"
#include "suitedb/database_file.h"
#include "base/error.h"
#include "suitedb/oracle_date.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

namespace suitedb {

// sqlite3_close_v2 tolerates statements that are not yet finalised: the connection is then
// released with the last of them.
void SqliteCloser::operator()(sqlite3 *db) const { sqlite3_close_v2(db); }

SqliteHandle openSqlite(const QString &path, int flags)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // SQLite usually hands back a connection even when opening fails. Owning it before rc is
    // checked lets the throw below close it; raw is null only when no connection could be
    // allocated, and then the text comes from rc alone.
    SqliteHandle db(raw);
    if (rc != SQLITE_OK)
        throw base::Error(QStringLiteral("Não foi possível abrir o banco da suíte %1: %2").arg(path, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))));
    // From here on result codes carry their detail in the upper bits, which is why engineMessage()
    // masks them before comparing.
    sqlite3_extended_result_codes(raw, 1);
    // As on the server, "X" is a name and never falls back to being the text 'X'.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

namespace {

// The engine's own texts for what the server has numbered errors for.
QString serverWording(const QString &message)
{
    struct Wording {
        const char *pattern;
        const char *text;
    };
    static const Wording wordings[] = {
        {"^no such column: (.*)$", "ORA-00904: \"%1\": identificador inválido"},
        {"^no such function: (.*)$", "ORA-00904: \"%1\": identificador inválido"},
        {"^NOT NULL constraint failed: (.*)$", "ORA-01400: não é possível inserir NULL em (%1)"},
        {"^UNIQUE constraint failed: (.*)$", "ORA-00001: restrição exclusiva (%1) violada"},
        {"^CHECK constraint failed: (\\w+)", "ORA-02290: restrição de verificação violada: %1 recebe uma data, "
                                              "escrita TO_DATE('14/12/2026', 'DD/MM/YYYY')"},
        {"^integer overflow$", "ORA-01426: overflow numérico"},
        {"^too many arguments on function", "ORA-00939: argumentos demais para a função"},
        {"^wrong number of arguments to function", "ORA-00909: número inválido de argumentos"},
    };
    // The first matching pattern wins. "no such column: foo" captures foo, which fills %1 in upper
    // case: ORA-00904: "FOO": identificador inválido. A message that matches none keeps its own
    // words, and both ways end in contractNamesIn().
    for (const Wording &w : wordings) {
        const QRegularExpression pattern(QLatin1String(w.pattern));
        if (const auto m = pattern.match(message); m.hasMatch()) {
            QString text = QString::fromUtf8(w.text);
            // A pattern without a group has no %1 in its text either, so arg() is left out for it.
            return contractNamesIn(pattern.captureCount() > 0 ? text.arg(m.captured(1).toUpper()) : text);
        }
    }
    return contractNamesIn(message);
}

}

QString engineMessage(sqlite3 *db)
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    // A message that already bears a server number goes out as it is, whatever its result code.
    if (message.startsWith(QLatin1String("ORA-")))
        return message;
    const QString file = QString::fromUtf8(sqlite3_db_filename(db, "main"));
    // The low byte is the primary code, so one case covers its extended variants, such as the many
    // kinds of SQLITE_IOERR.
    switch (sqlite3_errcode(db) & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O banco da suíte %1 está bloqueado por outro programa que grava nele; tente de novo mais tarde (%2)").arg(file, message);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("O banco da suíte %1 está danificado ou não é um banco da suíte (%2)").arg(file, message);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("Não foi possível ler o banco da suíte %1 (%2)").arg(file, message);
    }
    const int extended = sqlite3_extended_errcode(db);
    // Both codes mean that a journal or WAL left by an interrupted write has to be played back
    // before the file can be read, and that this connection may not write to do it. Other
    // read-only errors go on to the texts below.
    if (extended == SQLITE_READONLY_ROLLBACK || extended == SQLITE_READONLY_RECOVERY) {
        // Where nothing can be written, running the load again cannot put the file right.
        if (onReadOnlyVolume(file))
            return QStringLiteral("O banco da suíte %1 ficou pela metade por uma carga interrompida e está numa mídia "
                                  "somente leitura: copie-o, com os arquivos -wal, -shm e -journal ao lado dele, para uma "
                                  "pasta gravável e rode a carga de novo ali").arg(file);
        return QStringLiteral("O banco da suíte %1 ficou pela metade por uma carga interrompida; rode a carga de novo "
                              "(r101 db load %1 SCRIPT.sql) para restaurá-lo").arg(file);
    }
    // A refusal by an authorizer comes as "access to ... is prohibited" or "not authorized". It
    // gets the same error as a missing table, as on the server, where a table the user may not see
    // does not exist for that user.
    if (message.startsWith(QLatin1String("no such table")) || message.startsWith(QLatin1String("access to "))
        || message == QLatin1String("not authorized"))
        return QStringLiteral("ORA-00942: a tabela ou view não existe");
    return serverWording(message);
}

void rethrowAsForeignDatabase(const QString &path, const base::Error &error)
{
    // Depends on the number engineMessage() gives a missing table; if that wording changes, this
    // test must change with it.
    if (error.text().startsWith(QLatin1String("ORA-00942")))
        throw base::Error(QStringLiteral("%1 não é um banco da suíte").arg(path));
    throw error;
}

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql) : db_(db)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    // Only the first statement in the text is compiled, and tail points just past it, into utf8,
    // which therefore has to live until tail has been read.
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, &tail) != SQLITE_OK)
        throw base::Error(engineMessage(db));
    // Success without a statement means that the text held nothing to run, only blanks or
    // comments.
    if (!stmt_)
        throw base::Error(QStringLiteral("ORA-00900: instrução SQL inválida"));
    // One closing semicolon belongs to the statement and leaves nothing here. "SELECT 1;;" leaves
    // ";" and gives ORA-00911; "SELECT 1; SELECT 2" leaves the second query and gives ORA-00933.
    const QString rest = QString::fromUtf8(tail).trimmed();
    if (!rest.isEmpty()) {
        // The destructor does not run for an object whose constructor throws, so the statement has
        // to be finalised by hand.
        sqlite3_finalize(stmt_);
        throw base::Error(rest.startsWith(u';') ? QStringLiteral("ORA-00911: caractere inválido")
                                          : QStringLiteral("ORA-00933: o comando SQL não foi encerrado adequadamente"));
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::bind(const database::Binds &binds)
{
    // A statement run before keeps its last values until each one is bound again.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    const int count = sqlite3_bind_parameter_count(stmt_);
    for (int i = 1; i <= count; ++i) {
        // SQLite's names include the leading colon, which the binds lack. SQLite tells :id from
        // :ID, but the comparison below ignores case, so both take the same bind. Binds the
        // statement does not name are ignored.
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(stmt_, i)).mid(1);
        const auto found = std::find_if(binds.begin(), binds.end(), [&](const auto &b) {
            return b.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == binds.end())
            throw base::Error(QStringLiteral("ORA-01008: nem todas as variáveis foram vinculadas"));
        bindValue(i, found->second);
    }
}

void SqliteStatement::bindInOrder(const QVariantList &values)
{
    // SQLite refuses new values on a statement that is still being stepped. The old values need no
    // clearing, as the count check makes sure that every position is bound again.
    sqlite3_reset(stmt_);
    if (values.size() != sqlite3_bind_parameter_count(stmt_))
        throw base::Error(QStringLiteral("ORA-01008: nem todas as variáveis foram vinculadas"));
    for (int i = 0; i < values.size(); ++i)
        bindValue(i + 1, values[i]);
}

void SqliteStatement::bindValue(int i, const QVariant &value)
{
    int rc = SQLITE_OK;
    // A null of any type is NULL, not that type's zero.
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        rc = sqlite3_bind_double(stmt_, i, value.toDouble());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        rc = sqlite3_bind_int64(stmt_, i, value.toLongLong());
        break;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QByteArray text = dateToStored(value.toDateTime()).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; they belong to a local that is
        // gone before the statement runs.
        rc = sqlite3_bind_text(stmt_, i, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob(stmt_, i, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(stmt_, i);
        break;
    default:
        // The server has no empty text: it binds as NULL.
        if (value.toString().isEmpty()) {
            rc = sqlite3_bind_null(stmt_, i);
        } else {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, i, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
    if (rc != SQLITE_OK)
        throw base::Error(engineMessage(db_));
}

database::ResultSet SqliteStatement::run()
{
    // Reset after the last step, also on failure, so the statement holds no read lock
    // while it waits to be run again.
    struct Reset {
        sqlite3_stmt *stmt;
        ~Reset() { sqlite3_reset(stmt); }
    } reset{stmt_};
    database::ResultSet result;
    const int count = sqlite3_column_count(stmt_);
    // Names and declared types are known before the first step, so a result without rows still has
    // its columns. A computed column has no declared type, and its type text stays empty.
    for (int i = 0; i < count; ++i)
        result.columns.append({QString::fromUtf8(sqlite3_column_name(stmt_, i)),
                               QString::fromUtf8(sqlite3_column_decltype(stmt_, i))});
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i) {
            // The type is asked for each value, not once per column, because SQLite lets the rows
            // of one column differ in type.
            switch (sqlite3_column_type(stmt_, i)) {
            case SQLITE_INTEGER:
                row.append(QVariant::fromValue<qint64>(sqlite3_column_int64(stmt_, i)));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(stmt_, i));
                break;
            case SQLITE_TEXT:
                if (sqlite3_column_bytes(stmt_, i) == 0) {
                    row.append(QVariant()); // empty text left in a file by another program
                    break;
                }
                row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i)),
                                             sqlite3_column_bytes(stmt_, i)));
                break;
            case SQLITE_BLOB:
                // The pointer is valid only until the next step, so the bytes are copied into the
                // row.
                row.append(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, i)),
                                      sqlite3_column_bytes(stmt_, i)));
                break;
            default:
                row.append(QVariant());
            }
        }
        result.rows.append(row);
    }
    // The message is fetched before the guard above resets the statement, so it still describes
    // the failed step.
    if (rc != SQLITE_DONE)
        throw base::Error(engineMessage(db_));
    return result;
}

}
