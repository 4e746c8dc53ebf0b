#pragma once

#include <QStringList>
#include <QTextStream>

// "r101 export ...": runs the report without a window and writes it as PDF, CSV and/or an
// XLSX workbook; or, for a period of days, its totals rows as CSV and/or a workbook.
int RunExportCommand(const QStringList &args, QTextStream &out);
