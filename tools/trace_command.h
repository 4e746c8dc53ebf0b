#pragma once

#include <QStringList>
#include <QTextStream>

// "r101 trace ...": the carcass halves behind one printed count, as a table or CSV.
int RunTraceCommand(const QStringList &args, QTextStream &out);
