#pragma once

#include <QString>

namespace suitedb {

// Refuses, with the suite's server's error, what the embedded engine would run but the
// server would not parse: LIMIT (and with it OFFSET), the == operator, and a call of any
// function the server lacks. A statement that runs here then parses there too.
void requireServerSyntax(const QString &oracleSql);

}
