#include "suitedb/load_guard.h"

#include "suitedb/contract_names.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace suitedb {
namespace {

bool isContractTable(const QString &stored)
{
    static const QSet<QString> tables = [] {
        QSet<QString> names;
        for (const QString &object : contractObjects())
            names.insert(storedName(object));
        return names;
    }();
    return tables.contains(stored.toUpper());
}

}

LoadGuard::LoadGuard(sqlite3 *db) : db_(db) { sqlite3_set_authorizer(db_, &LoadGuard::authorize, this); }

LoadGuard::~LoadGuard() { sqlite3_set_authorizer(db_, nullptr, nullptr); }

bool LoadGuard::isDataStatement(const QString &sql)
{
    static const QRegularExpression dataStatement(QStringLiteral("^(INSERT|UPDATE|DELETE)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
    return dataStatement.match(sql).hasMatch();
}

int LoadGuard::authorize(void *self, int action, const char *a, const char *, const char *, const char *)
{
    auto *guard = static_cast<LoadGuard *>(self);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ:
        if (a && qstricmp(a, "DUAL") == 0)
            return SQLITE_OK;
        [[fallthrough]];
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (a && isContractTable(QString::fromUtf8(a))) {
            if (action != SQLITE_READ)
                guard->written_.insert(QString::fromUtf8(a));
            return SQLITE_OK;
        }
        break;
    }
    guard->refused_ = true;
    return SQLITE_DENY;
}

}
