#pragma once

#include <QStringList>

// The steps of the plan of `sql` on the suite database at `path` that read a whole large
// table (the carcasses or their anomaly records), as SQLite's plan words them; every
// parameter bound to 1.
QStringList LargeTableScans(const QString &path, const QString &sql);
