#pragma once

#include <QString>

namespace suitedb {

// The text the embedded engine runs for a statement written for the suite's server: the
// contract's names as stored, '' as NULL, the server's `||` (a NULL operand adds nothing),
// and the server's NULL order (last ascending, first descending, unless written out).
// The one place where statement text is rewritten.
QString engineStatement(const QString &oracleSql);

}
