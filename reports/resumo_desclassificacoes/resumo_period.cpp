/*
 * Runs the daily report over a range of dates and gathers the totals rows into one table.
 * RunResumoPeriod first runs each day and merges its headings into a common list, then spreads the
 * day's totals over that list; ResumoPeriodCsv writes the result out.
 */
#include "resumo_desclassificacoes/resumo_period.h"

#include "reportengine/display_format.h"
#include "resumo_desclassificacoes/count_formats.h"
#include "resumo_desclassificacoes/csv_file.h"
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"
#include "resumo_desclassificacoes/resumo_table.h"

using reportengine::formatValue;

namespace {

// The flags matter: "Condenações" and "Não Apreendidas" share the sigla "DIF" and the group "M".
bool sameHeading(const HeadingRow &a, const HeadingRow &b)
{
    return a.description == b.description && a.sigla == b.sigla && a.tipoGrupo == b.tipoGrupo && a.condenacao == b.condenacao &&
           a.naoApreendidas == b.naoApreendidas;
}

qsizetype indexOf(const QList<HeadingRow> &headings, const HeadingRow &heading)
{
    for (qsizetype i = 0; i < headings.size(); ++i)
        if (sameHeading(headings[i], heading))
            return i;
    return -1;
}

// Adds the headings of a day that `headings` lacks, each right after the heading that
// precedes it on that day.
void mergeHeadings(QList<HeadingRow> &headings, const QList<HeadingRow> &day)
{
    // With A, TOTAL known and a day of A, B, TOTAL, B is inserted at 1, giving A, B, TOTAL.
    // Starting at -1 puts a new first heading at 0.
    qsizetype after = -1;
    for (const HeadingRow &heading : day) {
        qsizetype at = indexOf(headings, heading);
        if (at < 0) {
            at = after + 1;
            headings.insert(at, heading);
        }
        after = at;
    }
}

}

ResumoPeriod RunResumoPeriod(ResumoDesclassificacoes &report, double line, const QDate &from, const QDate &to)
{
    ResumoPeriod period;
    period.from = from;
    period.to = to;
    period.issued = QDateTime::currentDateTime();
    QList<HeadingTotals> totalsRows;
    for (QDate date = from; date <= to; date = date.addDays(1)) {
        // Each run replaces the report's data, so the table is taken before the next date. If
        // `from` is after `to`, nothing runs and the period has no days.
        report.Run({line, date});
        const ResumoTable table = ResumoTableOf(report);
        period.line = table.line;
        period.company = table.company;
        period.days << PeriodDay{date, static_cast<int>(table.lots.size()), table.received, {}};
        totalsRows << HeadingTotalsOf(table);
        mergeHeadings(period.headings, totalsRows.last().headings);
    }
    // A second pass, because the number and order of headings are settled only after the last day.
    // Each day's headings were merged above, so indexOf finds them here.
    for (qsizetype d = 0; d < period.days.size(); ++d) {
        QList<double> &counts = period.days[d].counts;
        counts.fill(0, period.headings.size());
        const HeadingTotals &day = totalsRows[d];
        for (qsizetype i = 0; i < day.headings.size(); ++i)
            counts[indexOf(period.headings, day.headings[i])] = day.totals[i];
    }
    return period;
}

QByteArray ResumoPeriodCsv(const ResumoPeriod &period)
{
    QStringList heading{QStringLiteral("Data"), QStringLiteral("Lotes"), QStringLiteral("Recebidos")};
    for (const HeadingRow &row : period.headings)
        heading << CsvText(row.description);
    QString text = CsvLine(heading);
    for (const PeriodDay &day : period.days) {
        QStringList line{formatValue(day.date, QStringLiteral("dd/mm/yyyy")), QString::number(day.lots),
                         formatValue(day.received, kReceivedFormat)};
        for (double count : day.counts)
            line << (day.lots > 0 ? formatValue(count, kCountFormat) : QString()); // nothing counted, not 0
        text += CsvLine(line);
    }
    return CsvDocument(text);
}
