#pragma once

#include "resumo_desclassificacoes/resumo_table.h"

#include <QByteArray>

class ResumoDesclassificacoes;

// The last run as a PDF document: exactly the pages printing would produce.
QByteArray ResumoPdf(ResumoDesclassificacoes &report);

// A run as CSV for spreadsheets: UTF-8 with BOM, ';' between fields, CR LF line ends,
// numbers as the report prints them; a heading line (the columns named by ColumnName), one
// line per lot and the totals line. The legend is not part of it.
QByteArray ResumoCsv(const ResumoTable &table);
