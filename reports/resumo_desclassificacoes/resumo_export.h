#pragma once

#include <QString>

class ResumoDesclassificacoes;

// The last run as a PDF file: exactly the pages printing would produce.
void ExportResumoPdf(ResumoDesclassificacoes &report, const QString &path);

// The last run as CSV for spreadsheets: UTF-8 with BOM, ';' between fields, CR LF line
// ends, numbers as the report prints them; a heading line, one line per lot and the
// totals line. The legend is not part of it.
void ExportResumoCsv(ResumoDesclassificacoes &report, const QString &path);
