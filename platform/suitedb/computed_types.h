#pragma once

#include <QString>

namespace suitedb {

// The server's type of result column `column` of a query written for it, for a computed
// column whose values tell nothing (NULL in every row): "NUMBER" for sums, counts and
// arithmetic, "DATE" for dates and their minimum or maximum, empty for text or unknown.
QString computedColumnType(const QString &oracleSql, int column);

}
