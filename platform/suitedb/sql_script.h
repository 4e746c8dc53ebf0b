#pragma once

#include <QList>
#include <QString>

namespace suitedb {

struct ScriptStatement {
    QString sql;
    int line; // 1-based line where the statement starts
};

// Splits a script into statements at ';' and at SQL*Plus '/' lines, outside quotes and
// comments. COMMIT statements are left out: a script loads as one transaction.
QList<ScriptStatement> splitSqlScript(const QString &script);

}
