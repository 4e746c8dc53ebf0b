/*
 * Copies a finished run of the report into a plain table of columns, lots, totals and legend.
 * ResumoTableOf reads the visible captions and the report's datasets; HeadingTotalsOf then reduces
 * the table to the headings and totals that RunResumoPeriod merges.
 */
#include "resumo_desclassificacoes/resumo_table.h"

#include "reportengine/elements.h"
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"
#include "resumo_desclassificacoes/resumo_layout.h"

namespace {

QString text(dataaccess::DataSet &rows, const char *field) { return rows.FieldByName(QLatin1String(field)).AsString(); }

}

ResumoTable ResumoTableOf(ResumoDesclassificacoes &report)
{
    ResumoTable table;
    table.line = report.LineName();
    table.date = report.Key().date;
    table.company = report.Company();
    table.issued = QDateTime::currentDateTime();

    const QList<HeadingRow> headings = report.ShownHeadingRows();
    QList<int> shown;
    // Slot numbers are kept because hidden slots leave gaps: with slots 1, 2 and 4 visible, the
    // third column must read COLUNA4.
    for (int n = 1; n <= 18; ++n) {
        const auto *caption = dynamic_cast<reportengine::Label *>(report.ppRelatorio.FindElement(QStringLiteral("lblMtv%1").arg(n)));
        if (caption && caption->Visible) {
            shown << n;
            table.columns << ResumoColumn{caption->Caption, n <= headings.size() ? std::optional(headings[n - 1]) : std::nullopt,
                                          SlotSubCaption(n)};
        }
    }

    dataaccess::ClientDataSet &rows = report.cds_Relatorio;
    // Must come before the loop: the statement itself delivers the COLUNA fields as 0.
    report.CountLotsUpTo(rows.RecordCount());
    table.totals.fill(0, shown.size());
    for (rows.First(); !rows.Eof(); rows.Next()) {
        ResumoLot lot{text(rows, "LOTE"), rows.FieldByName(QStringLiteral("TOTAL_RECEBIDO")).Value(), text(rows, "DESTINO"), {}};
        table.sif = text(rows, "SIF");
        table.received += lot.received.toDouble();
        for (int i = 0; i < shown.size(); ++i) {
            lot.counts << rows.FieldByName(QStringLiteral("COLUNA%1").arg(shown[i])).AsFloat();
            table.totals[i] += lot.counts.last();
        }
        table.lots << lot;
    }
    rows.First();

    // Called by hand before the legend is read, since no summary band is being printed here.
    report.ppSummaryBand1BeforePrint();
    dataaccess::ClientDataSet &legend = report.cdsLegendaHabilitacao;
    for (legend.First(); !legend.Eof(); legend.Next())
        table.legend << LegendEntry{text(legend, "SIGLA"), text(legend, "DESCRICAO")};
    return table;
}

// Prefers the whole description, as the printed caption may be cut to 20 characters.
QString ColumnName(const ResumoColumn &column)
{
    const QString whole = column.heading ? column.heading->description : column.caption;
    return column.subCaption.isEmpty() ? whole : QStringLiteral("%1 - %2").arg(whole, column.subCaption);
}

// Columns without a heading row are skipped in both lists, so entry i of one belongs to entry i of
// the other.
HeadingTotals HeadingTotalsOf(const ResumoTable &table)
{
    HeadingTotals result;
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        if (table.columns[i].heading) {
            result.headings << *table.columns[i].heading;
            result.totals << table.totals[i];
        }
    return result;
}
