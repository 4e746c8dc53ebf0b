/*
 * Renders a run into bytes in two independent ways. ResumoPdf generates ppRelatorio, so it needs a
 * prepared report object and sets off its print handlers and lot counting. ResumoCsv reads only
 * the table it is given and touches neither the report nor the database.
 */
#include "resumo_desclassificacoes/resumo_export.h"

#include "reportengine/display_format.h"
#include "resumo_desclassificacoes/count_formats.h"
#include "resumo_desclassificacoes/csv_file.h"
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"

#include <QBuffer>

using reportengine::formatValue;

QByteArray ResumoPdf(ResumoDesclassificacoes &report)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    // Generating moves through the lots, which counts those still uncounted, so Prepare without
    // the counts is enough beforehand.
    reportengine::WritePdf(report.ppRelatorio.Generate(), pdf, QStringLiteral("R101 - Resumo Desclassificações Rastreabilidade"));
    return pdf.data();
}

QByteArray ResumoCsv(const ResumoTable &table)
{
    QStringList heading{QStringLiteral("Lote"), QStringLiteral("Recebidos"), QStringLiteral("Habilitação")};
    for (const ResumoColumn &column : table.columns)
        heading << CsvText(ColumnName(column));
    QString text = CsvLine(heading);
    for (const ResumoLot &lot : table.lots) {
        // Names pass through CsvText, while numbers are written just as formatValue gives them.
        QStringList line{CsvText(lot.lot), formatValue(lot.received, kReceivedFormat), CsvText(lot.destino)};
        for (double count : lot.counts)
            line << formatValue(count, kCountFormat);
        text += CsvLine(line);
    }
    // The empty third cell stands under "Habilitação" and keeps the totals below their own
    // columns.
    QStringList totalLine{QStringLiteral("TOTAL"), formatValue(table.received, kReceivedFormat), QString()};
    for (double total : table.totals)
        totalLine << formatValue(total, kCountFormat);
    text += CsvLine(totalLine);
    return CsvDocument(text);
}
