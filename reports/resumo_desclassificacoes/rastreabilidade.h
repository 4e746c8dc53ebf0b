#pragma once

#include "resumo_desclassificacoes/heading_row.h"
#include "resumo_desclassificacoes/run_key.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace dataaccess {
class Connection;
}

// One counted item behind a printed count: a carcass half (or the carcass, where the
// branch counts it) with its weight. Texts are empty where the count does not use them.
struct TraceRow {
    QString lote;
    double registroAbate = 0;
    QString banda;
    QString pontoControle;
    QString descricaoPonto;
    QVariant motivo;
    QString habilitacaoAnterior;
    QString habilitacaoAtual;
    QVariant idTipificacao;
    QString tipificacao;
    QString procedencia;
    QDate dataAbate;
    double peso = 0;
};

// The items behind the count of lot `lot` (its ID_LOTE_ABATE) under `heading` for the
// line and date of a run (`key`); without a lot, those of the totals row: every lot of the run.
// Their weights add up to the printed count. Reads only.
QList<TraceRow> Rastreabilidade(dataaccess::Connection &connection, const RunKey &key, std::optional<double> lot, const HeadingRow &heading);

// The column headings of the detail, weight last, and a row's cells as shown, numbers as
// the report prints them.
QStringList TraceColumns();
QStringList TraceCells(const TraceRow &row);

// Rows of cells (as TraceCells gives them, in any order) as CSV, with the export's
// conventions and a heading line; the rows themselves, each as TraceCells gives it.
QByteArray TraceCsv(const QList<QStringList> &cellRows);
QByteArray TraceCsv(const QList<TraceRow> &rows);

// "5 itens, soma 5,0": how many items and their weights' sum, as the report prints counts.
QString TraceSummary(const QList<double> &weights);
