#pragma once

#include "resumo_desclassificacoes/heading_row.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class ResumoDesclassificacoes;

// One day of a period: its lots, the animals they received and its totals row, one count
// per heading of the period (0 where the day has no such heading).
struct PeriodDay {
    QDate date;
    int lots = 0;
    double received = 0;
    QList<double> counts;
};

// The totals rows of the days of a line from `from` to `to`, every day with a row. The
// headings are those of all the days: in the first day's order, each one a later day adds
// placed after the heading that precedes it on that day (an origin code before "TOTAL").
struct ResumoPeriod {
    QString line;
    double company = 0;
    QDate from;
    QDate to;
    QDateTime issued;
    QList<HeadingRow> headings;
    QList<PeriodDay> days;
};

// Runs the report of `line` once per day from `from` to `to` and keeps each day's totals
// row. The report is left with the last day's run.
ResumoPeriod RunResumoPeriod(ResumoDesclassificacoes &report, double line, const QDate &from, const QDate &to);

// The period as CSV, with the report's CSV conventions: a heading line ("Data", "Lotes",
// "Recebidos" and the headings' whole captions) and one line per day, its counts empty on a
// day without lots.
QByteArray ResumoPeriodCsv(const ResumoPeriod &period);
