#pragma once

#include <QString>
#include <QStringList>

// The report's CSV conventions: UTF-8 with BOM, ';' between fields, CR LF line ends,
// fields quoted only when they need it.
QString CsvLine(const QStringList &fields);

// A text a spreadsheet would run as a formula is kept as text; numbers must not go through
// here, as a negative one would be changed.
QString CsvText(const QString &text);

// The lines (from CsvLine) as the bytes of a CSV file.
QByteArray CsvDocument(const QString &lines);
