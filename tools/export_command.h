#pragma once

#include <QStringList>
#include <QTextStream>

// "r101 export ...": runs the report without a window and writes it as PDF and/or CSV.
int RunExportCommand(const QStringList &args, QTextStream &out);
