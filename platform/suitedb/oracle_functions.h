#pragma once

#include <QString>

struct sqlite3;

namespace suitedb {

// The engine's name of the server's `||` operator (statements reach it rewritten).
extern const char *const kConcatFunction;

// Registers NVL, DECODE, LPAD, GREATEST, TO_DATE, TRUNC, HEXTORAW and the concatenation
// with Oracle's semantics, so that statements written for the suite's server run here as
// they stand.
void registerOracleFunctions(sqlite3 *db);

// Whether `name` (upper case) is one of the server's functions registered above.
bool isRegisteredOracleFunction(const QString &name);

}
