#pragma once

struct sqlite3;

namespace suitedb {

// Registers NVL, DECODE, LPAD, GREATEST, TO_DATE and HEXTORAW with Oracle's semantics,
// so that statements written for the suite's server run here as they stand.
void registerOracleFunctions(sqlite3 *db);

}
