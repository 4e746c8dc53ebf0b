#pragma once

#include "resumo_desclassificacoes/heading_row.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class ResumoDesclassificacoes;

// A count column of the page: its printed caption and the heading row it counts; a slot
// the page shows without a heading row (the first nine always show) has none.
struct ResumoColumn {
    QString caption;
    std::optional<HeadingRow> heading;
    QString subCaption; // printed under the caption; empty for none
};

// A column's name in the CSV and the workbook: its whole caption (the page cuts a heading at
// 20 characters), then what the page prints under it.
QString ColumnName(const ResumoColumn &column);

struct ResumoLot {
    QString lot;
    QVariant received; // null for a lot without pens
    QString destino;
    QList<double> counts; // one per column
};

struct LegendEntry {
    QString sigla;
    QString descricao;
};

// The last run as its outputs hold it: the context of the page heading, the shown count
// columns, one row per lot, the totals row and the legend.
struct ResumoTable {
    QString line;
    QDate date;
    double company = 0;
    QString sif;
    QDateTime issued;
    QList<ResumoColumn> columns;
    QList<ResumoLot> lots;
    double received = 0;
    QList<double> totals; // one per column
    QList<LegendEntry> legend;
};

// Reads the last run of `report`; opens its legend as the summary band does.
ResumoTable ResumoTableOf(ResumoDesclassificacoes &report);

// The totals row under the columns that have a heading row, with those heading rows.
struct HeadingTotals {
    QList<HeadingRow> headings;
    QList<double> totals;
};
HeadingTotals HeadingTotalsOf(const ResumoTable &table);
