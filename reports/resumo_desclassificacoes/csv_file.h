#pragma once

#include <QString>
#include <QStringList>

// The report's CSV conventions: UTF-8 with BOM, ';' between fields, CR LF line ends,
// fields quoted only when they need it.
QString CsvLine(const QStringList &fields);

// Writes the lines (from CsvLine) as a whole file, or throws with a Portuguese message;
// an existing file is replaced only once the new one is complete.
void SaveCsvFile(const QString &path, const QString &lines);
