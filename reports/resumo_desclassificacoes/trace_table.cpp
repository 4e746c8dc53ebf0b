/*
 * Turns one count cell of the last report run into the items behind it, then into what the
 * traceability window shows. ReadTraceItems does the querying; TraceTableOf takes those items and
 * adds title, total and file name from what the run left in `resumo`. Both use the run's key, so
 * they belong to the same run as the cell.
 */
#include "resumo_desclassificacoes/trace_table.h"

#include "base/error.h"
#include "reportengine/display_format.h"
#include "resumo_desclassificacoes/cell_link.h"
#include "resumo_desclassificacoes/file_name.h"
#include "resumo_desclassificacoes/rastreabilidade.h"
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"

namespace {

// The lot and line texts the page prints on the lot's row (the first row for the totals).
std::pair<QString, QString> printedLotAndLine(dataaccess::ClientDataSet &lots, std::optional<double> lot)
{
    // Either branch also moves the dataset to the row that the reads below use. For the totals,
    // the comma expression goes to the first row and then reports whether there is one.
    const bool found = lot ? lots.Locate(QStringLiteral("ID_LOTE_ABATE"), *lot) : (lots.First(), !lots.IsEmpty());
    if (!found)
        return {lot ? QString() : QStringLiteral("TOTAL"), QString()};
    const QString line = lots.FieldByName(QStringLiteral("LINHA_PRODUCAO")).AsString();
    return {lot ? lots.FieldByName(QStringLiteral("LOTE")).AsString() : QStringLiteral("TOTAL"), line};
}

}

TraceItems ReadTraceItems(ResumoDesclassificacoes &resumo, dataaccess::Connection &connection, const CellLink &cell)
{
    resumo.CheckRights();
    const QList<HeadingRow> headings = resumo.ShownHeadingRows();
    // Slots count from 1 and the list from 0: slot 3 reads headings[2], while slot 0 or one past
    // the last heading is refused.
    if (cell.slot < 1 || cell.slot > headings.size())
        throw base::Error(QStringLiteral("A coluna %1 não está no relatório.").arg(cell.slot));
    const QList<TraceRow> rows = Rastreabilidade(connection, resumo.Key(), cell.lot, headings[cell.slot - 1]);
    TraceItems items;
    items.columns = TraceColumns();
    for (const TraceRow &row : rows) {
        items.rows << TraceCells(row);
        items.weights << row.peso;
    }
    return items;
}

TraceTable TraceTableOf(ResumoDesclassificacoes &resumo, const CellLink &cell, TraceItems items)
{
    const auto [lot, line] = printedLotAndLine(resumo.cds_Relatorio, cell.lot);
    // The cast gives null both for a missing element and for one that is no label; the heading is
    // then left empty.
    const auto *caption = dynamic_cast<const reportengine::Label *>(resumo.ppRelatorio.FindElement(QStringLiteral("lblMtv%1").arg(cell.slot)));
    const QString heading = caption ? caption->Caption : QString();
    const QString date = reportengine::formatValue(resumo.Key().date, QStringLiteral("dd/mm/yyyy"));
    TraceTable table;
    table.title = QStringLiteral("Linha Produção: %1   Data do Abate: %2   Lote: %3   %4").arg(line, date, lot, heading);
    // Summed before the items are moved into the table below, which empties `items`.
    table.total = TraceSummary(items.weights);
    table.fileName = FileNameOf(QStringLiteral("Rastreabilidade %1 %2 Lote %3 %4").arg(line, date, lot, heading)) + QStringLiteral(".csv");
    table.items = std::move(items);
    return table;
}
