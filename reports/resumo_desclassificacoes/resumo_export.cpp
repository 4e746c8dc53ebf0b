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
    reportengine::WritePdf(report.ppRelatorio.Generate(), pdf, QStringLiteral("R101 - Resumo Desclassificações Rastreabilidade"));
    return pdf.data();
}

QByteArray ResumoCsv(ResumoDesclassificacoes &report)
{
    QList<int> shown;
    QStringList heading{QStringLiteral("Lote"), QStringLiteral("Recebidos"), QStringLiteral("Habilitação")};
    for (int n = 1; n <= 18; ++n) {
        auto *caption = dynamic_cast<reportengine::Label *>(report.ppRelatorio.FindElement(QStringLiteral("lblMtv%1").arg(n)));
        if (caption && caption->Visible) {
            shown << n;
            heading << CsvText(caption->Caption);
        }
    }
    QString text = CsvLine(heading);
    dataaccess::ClientDataSet &rows = report.cds_Relatorio;
    double received = 0;
    QList<double> totals(shown.size(), 0);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QStringList line{CsvText(rows.FieldByName(QStringLiteral("LOTE")).AsString()),
                         formatValue(rows.FieldByName(QStringLiteral("TOTAL_RECEBIDO")).Value(), kReceivedFormat),
                         CsvText(rows.FieldByName(QStringLiteral("DESTINO")).AsString())};
        received += rows.FieldByName(QStringLiteral("TOTAL_RECEBIDO")).AsFloat();
        for (int i = 0; i < shown.size(); ++i) {
            const dataaccess::Field &count = rows.FieldByName(QStringLiteral("COLUNA%1").arg(shown[i]));
            line << formatValue(count.Value(), kCountFormat);
            totals[i] += count.AsFloat();
        }
        text += CsvLine(line);
    }
    rows.First();
    QStringList totalLine{QStringLiteral("TOTAL"), formatValue(received, kReceivedFormat), QString()};
    for (double total : totals)
        totalLine << formatValue(total, kCountFormat);
    text += CsvLine(totalLine);
    return CsvDocument(text);
}
