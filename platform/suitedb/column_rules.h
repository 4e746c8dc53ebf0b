#pragma once

#include <QString>

struct sqlite3;

namespace suitedb {

// The CHECK clause that holds a column to the server's rule for its declared type
// (VARCHAR2 length in characters, NUMBER precision and scale); empty for other types.
// `column` is "SCHEMA.TABLE.COLUMN".
QString columnRuleCheck(const QString &column, const QString &declaredType);

// The expression that gives a column's value as the server would have stored it (no empty
// text, which the server takes for NULL; a NUMBER rounded to its scale); empty where the
// value is stored as given.
QString storedValue(const QString &quotedName, const QString &declaredType);

// Registers the functions those clauses call: a connection that writes to the suite's
// tables needs them.
void registerColumnRules(sqlite3 *db);

}
