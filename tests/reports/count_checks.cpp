/*
 * Checks the printed counts of a report run against two other sources: the per-lot statement run
 * again for each cell, and the weights of the detail rows behind it. Both checks walk
 * cds_Relatorio and pair heading n, counted from 1, with field COLUNAn, so the report must have
 * been run first. They move that data set's cursor and leave it on the first lot; an empty list
 * means agreement.
 */
#include "reports/count_checks.h"

#include "resumo_desclassificacoes/rastreabilidade.h"
#include "resumo_desclassificacoes/resumo_statements.h"

namespace {

QString difference(const QString &lot, const HeadingRow &heading, double printed, double other)
{
    return QStringLiteral("%1/%2: %3 != %4").arg(lot, heading.caption).arg(printed).arg(other);
}

// No detail rows give 0, which matches a printed 0.
double sumOfWeights(const QList<TraceRow> &rows)
{
    double sum = 0;
    for (const TraceRow &row : rows)
        sum += row.peso;
    return sum;
}

}

QStringList CountsDifferingFromPerLot(ResumoDesclassificacoes &report)
{
    // A query of its own on the same connection, so the report's Q_Totais is not disturbed.
    dataaccess::Query perLot(report.Q_Totais.Connection());
    perLot.SetSQL(ResumoStatements::Totais());
    const QList<HeadingRow> headings = report.ShownHeadingRows();
    QStringList differences;
    dataaccess::ClientDataSet &lots = report.cds_Relatorio;
    for (lots.First(); !lots.Eof(); lots.Next()) {
        for (int n = 1; n <= headings.size(); ++n) {
            const HeadingRow &heading = headings[n - 1];
            // Closed before the parameters change, so that Open() runs the statement for this
            // cell.
            perLot.Close();
            perLot.ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetAsFloat(lots.FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsFloat());
            perLot.ParamByName(QStringLiteral("SIGLA")).SetAsString(heading.sigla);
            perLot.ParamByName(QStringLiteral("TIPO_GRUPO")).SetAsString(heading.tipoGrupo);
            perLot.ParamByName(QStringLiteral("CONDENACAO")).SetAsFloat(heading.condenacao);
            perLot.ParamByName(QStringLiteral("NAO_APREENDIDAS")).SetAsFloat(heading.naoApreendidas);
            perLot.Open();
            // The statement may return no row for a lot and heading; that stands for 0.
            const double expected = perLot.IsEmpty() ? 0 : perLot.FieldByName(QStringLiteral("QTDE")).AsFloat();
            const double printed = lots.FieldByName(QStringLiteral("COLUNA%1").arg(n)).AsFloat();
            if (printed != expected)
                differences << difference(lots.FieldByName(QStringLiteral("LOTE")).AsString(), heading, printed, expected);
        }
    }
    lots.First();
    return differences;
}

QStringList DetailsDifferingFromCounts(ResumoDesclassificacoes &report)
{
    dataaccess::Connection &connection = *report.Q_Totais.Connection();
    const QList<HeadingRow> headings = report.ShownHeadingRows();
    QList<double> totals(headings.size(), 0);
    QStringList differences;
    dataaccess::ClientDataSet &lots = report.cds_Relatorio;
    for (lots.First(); !lots.Eof(); lots.Next()) {
        const double lot = lots.FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsFloat();
        for (int n = 1; n <= headings.size(); ++n) {
            const double printed = lots.FieldByName(QStringLiteral("COLUNA%1").arg(n)).AsFloat();
            totals[n - 1] += printed;
            const double sum = sumOfWeights(Rastreabilidade(connection, report.Key(), lot, headings[n - 1]));
            if (sum != printed)
                differences << difference(lots.FieldByName(QStringLiteral("LOTE")).AsString(), headings[n - 1], printed, sum);
        }
    }
    lots.First();
    for (int n = 1; n <= headings.size(); ++n) {
        // No lot means all lots: printed cells of 3 and 4 under one heading need detail weights of
        // 7 in total. The 7 is summed from the cells above.
        const double sum = sumOfWeights(Rastreabilidade(connection, report.Key(), std::nullopt, headings[n - 1]));
        if (sum != totals[n - 1])
            differences << difference(QStringLiteral("TOTAL"), headings[n - 1], totals[n - 1], sum);
    }
    return differences;
}
