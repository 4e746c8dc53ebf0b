/*
 * Lists the single items behind one printed count and renders them as cells, CSV and a summary
 * line. Rastreabilidade picks the statement for one lot or for the whole run and copies the result
 * into TraceRow values, which outlive the query. TraceCells turns a row into texts in the order of
 * TraceColumns, and the TraceCsv for rows goes through the one for cells. TraceSummary needs the
 * weights alone.
 */
#include "resumo_desclassificacoes/rastreabilidade.h"

#include "base/format_locale.h"
#include "resumo_desclassificacoes/count_formats.h"
#include "resumo_desclassificacoes/csv_file.h"
#include "reportengine/display_format.h"
#include "dataaccess/query.h"
#include "resumo_desclassificacoes/resumo_statements.h"


QList<TraceRow> Rastreabilidade(dataaccess::Connection &connection, const RunKey &key, std::optional<double> lot, const HeadingRow &heading)
{
    dataaccess::Query query(&connection, QStringLiteral("Q_Rastreabilidade"));
    // With a lot, key is not used; without one, the run's line and date are bound in its place.
    // The heading parameters below are common to both statements.
    if (lot) {
        query.SetSQL(ResumoStatements::Rastreabilidade());
        query.ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetAsFloat(*lot);
    } else {
        query.SetSQL(ResumoStatements::RastreabilidadeDoDia());
        BindRunKey(query, key);
    }
    query.ParamByName(QStringLiteral("SIGLA")).SetAsString(heading.sigla);
    query.ParamByName(QStringLiteral("TIPO_GRUPO")).SetAsString(heading.tipoGrupo);
    query.ParamByName(QStringLiteral("CONDENACAO")).SetAsFloat(heading.condenacao);
    query.ParamByName(QStringLiteral("NAO_APREENDIDAS")).SetAsFloat(heading.naoApreendidas);
    query.Open();

    // Fields looked up once: a totals cell has thousands of rows.
    QList<dataaccess::Field *> fields;
    // The order here fixes the indexes used below: fields[0] is LOTE and fields[12] is PESO. A
    // name put in between shifts those after it.
    for (const char *name : {"LOTE", "ID_REGISTRO_ABATE", "BANDA", "PONTO_CONTROLE", "DESCRICAO_PONTO", "MOTIVO_DESCLASSIFICACAO",
                             "HABILITACAO_ANTERIOR", "HABILITACAO_ATUAL", "ID_TIPIFICACAO", "TIPIFICACAO", "PROCEDENCIA", "DATA_ABATE", "PESO"})
        fields << &query.FieldByName(QLatin1String(name));
    QList<TraceRow> rows;
    for (query.First(); !query.Eof(); query.Next())
        rows << TraceRow{fields[0]->AsString(), fields[1]->AsFloat(), fields[2]->AsString(),  fields[3]->AsString(),
                         fields[4]->AsString(), fields[5]->Value(),   fields[6]->AsString(),  fields[7]->AsString(),
                         fields[8]->Value(),    fields[9]->AsString(), fields[10]->AsString(), fields[11]->AsDateTime().date(),
                         fields[12]->AsFloat()};
    return rows;
}

QStringList TraceColumns()
{
    // Twelve headings for the thirteen fields of a TraceRow, as typification id and name share a
    // cell. A change of order here has to be made in TraceCells too.
    return {QStringLiteral("Lote"),          QStringLiteral("Registro"),   QStringLiteral("Banda"),
            QStringLiteral("Ponto"),         QStringLiteral("Descrição do ponto"), QStringLiteral("Motivo"),
            QStringLiteral("Habilitação anterior"), QStringLiteral("Habilitação atual"), QStringLiteral("Tipificação"),
            QStringLiteral("Procedência"),   QStringLiteral("Data do abate"), QStringLiteral("Peso")};
}

QStringList TraceCells(const TraceRow &row)
{
    // A null gives an empty cell, while a real 0 is shown as "0".
    const auto number = [](const QVariant &value) { return value.isNull() ? QString() : QString::number(value.toLongLong()); };
    QString typification = number(row.idTipificacao);
    // Id 12 with the name "Vaca" reads "12 - Vaca", and an id without a name just "12". Without an
    // id the cell stays empty, even if there is a name.
    if (!typification.isEmpty() && !row.tipificacao.isEmpty())
        typification += QStringLiteral(" - ") + row.tipificacao;
    // The record number is cast to an integer first, as QString::number would write the double
    // 1234567 as "1.23457e+06".
    return {row.lote,
            QString::number(static_cast<qint64>(row.registroAbate)),
            row.banda,
            row.pontoControle,
            row.descricaoPonto,
            number(row.motivo),
            row.habilitacaoAnterior,
            row.habilitacaoAtual,
            typification,
            row.procedencia,
            base::FormatLocale().toString(row.dataAbate, QLocale::ShortFormat),
            reportengine::formatValue(row.peso, kCountFormat)};
}

QByteArray TraceCsv(const QList<QStringList> &cellRows)
{
    QString lines = CsvLine(TraceColumns());
    // Each row is taken as a copy, so the caller's cells keep their text while these are changed.
    // Without rows the document has the heading line alone.
    for (QStringList cells : cellRows) {
        // Every cell may go through CsvText: none of the numbers here is negative.
        for (QString &cell : cells)
            cell = CsvText(cell);
        lines += CsvLine(cells);
    }
    return CsvDocument(lines);
}

QByteArray TraceCsv(const QList<TraceRow> &rows)
{
    QList<QStringList> cellRows;
    for (const TraceRow &row : rows)
        cellRows << TraceCells(row);
    return TraceCsv(cellRows);
}

QString TraceSummary(const QList<double> &weights)
{
    // Weights of 1 and 0.5 give 2 items and a sum of 1.5: the number of items and the printed
    // count may differ. No weights give "0 itens" and a sum of 0.
    double sum = 0;
    for (double weight : weights)
        sum += weight;
    return QStringLiteral("%1 %2, soma %3")
        .arg(weights.size())
        .arg(weights.size() == 1 ? QStringLiteral("item") : QStringLiteral("itens"))
        .arg(reportengine::formatValue(sum, kCountFormat));
}
