/*
 * Restricts a connection to data statements through SQLite's authorizer, which is asked about each
 * action while a statement is compiled. requireDataStatement first tests the leading word of the
 * text; authorize then judges every table touched, notes the ones written and leaves a reason in
 * refusal_ when it denies.
 */
#include "suitedb/load_guard.h"

#include "suitedb/contract_names.h"
#include "base/error.h"

#include <sqlite3.h>

namespace suitedb {
namespace {

const QString kNotData = QStringLiteral("uma carga só inclui, altera e exclui linhas das tabelas da suíte");

// The stored names of the contract's tables, in the engine's own encoding: the guard is
// asked about every table of every statement of a load.
const QList<QByteArray> &storedTables()
{
    static const QList<QByteArray> tables = [] {
        QList<QByteArray> names;
        for (const QString &object : contractObjects())
            names << storedName(object).toUtf8();
        return names;
    }();
    return tables;
}

// The index of the contract table stored as `name`, or -1.
qsizetype contractTable(const char *name)
{
    // Ignores case as SQLite does for table names; the index found is also the table's bit in
    // written_.
    const QList<QByteArray> &tables = storedTables();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (qstricmp(name, tables[i].constData()) == 0)
            return i;
    }
    return -1;
}

}

// A connection has one authorizer: this replaces any earlier one, and the destructor leaves none.
// SQLite keeps the pointer to this object, so the guard must not move.
LoadGuard::LoadGuard(sqlite3 *db) : db_(db) { sqlite3_set_authorizer(db_, &LoadGuard::authorize, this); }

LoadGuard::~LoadGuard() { sqlite3_set_authorizer(db_, nullptr, nullptr); }

QSet<QString> LoadGuard::writtenTables() const
{
    QSet<QString> names;
    for (qsizetype i = 0; i < storedTables().size(); ++i) {
        if (written_ & (quint64(1) << i))
            names.insert(QString::fromUtf8(storedTables()[i]));
    }
    return names;
}

// The text must begin with the keyword itself: a leading blank or comment yields an empty word and
// is refused, as is a statement starting with WITH.
void LoadGuard::requireDataStatement(const QString &sql)
{
    qsizetype end = 0;
    while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == u'_'))
        ++end;
    const QStringView word = QStringView(sql).left(end);
    if (word.compare(u"INSERT", Qt::CaseInsensitive) != 0 && word.compare(u"UPDATE", Qt::CaseInsensitive) != 0
        && word.compare(u"DELETE", Qt::CaseInsensitive) != 0)
        throw base::Error(kNotData);
}

int LoadGuard::authorize(void *self, int action, const char *a, const char *, const char *, const char *)
{
    auto *guard = static_cast<LoadGuard *>(self);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
        return SQLITE_OK;
    case SQLITE_RECURSIVE:
        guard->refusal_ = QStringLiteral("uma carga não executa consultas recursivas (WITH RECURSIVE)");
        return SQLITE_DENY;
    case SQLITE_READ:
        // DUAL may be read but not written, since it is no contract table.
        if (a && qstricmp(a, "DUAL") == 0)
            return SQLITE_OK;
        [[fallthrough]];
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (const qsizetype table = a ? contractTable(a) : -1; table >= 0) {
            // Marked when the statement is compiled, so a table counts as written even if no row
            // changes.
            if (action != SQLITE_READ)
                guard->written_ |= quint64(1) << table;
            return SQLITE_OK;
        }
        break;
    }
    // Reached by tables outside the contract and by every action not listed above.
    guard->refusal_ = kNotData;
    return SQLITE_DENY;
}

}
