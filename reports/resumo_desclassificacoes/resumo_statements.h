#pragma once

#include <QStringList>

// The report's statements, in SQL that the suite's Oracle server accepts as it stands.
namespace ResumoStatements {

// Active lines of process type M of the companies the user may work for, the working
// company's first. No parameters.
QString LinhaProducao();

// The company of a line, whether the session's user may work for it (PERMITIDA 1), the
// user's name and the line as the report names it (LINHA_PRODUCAO); no row for a line that
// does not exist. Parameter ID_LINHA_PRODUCAO.
QString EmpresaDaLinha();

// One row per lot of the line on the date; count fields COLUNA1 to COLUNA19 at 0.
// Parameters DATA_ABATE, ID_LINHA_PRODUCAO.
QString Relatorio();

// The heading rows: control points but "PH", "Condenações", "Não Apreendidas", the day's
// origin codes and "TOTAL", at most 22; CABECALHO is the printed caption, DESCRICAO the whole one. Parameters DATA_ABATE, ID_LINHA_PRODUCAO.
QString SiglasCabecalho();

// The heading row of the count statements below is given by the parameters SIGLA,
// TIPO_GRUPO, CONDENACAO and NAO_APREENDIDAS.

// One count of one lot under one heading row: QTDE, or no row for 0. Parameter
// ID_LOTE_ABATE and the heading row.
QString Totais();

// How many lots one run of MetadesDosLotes reads.
constexpr int kLotesPorContagem = 40;

// What the counts of the lots given as parameters ID_LOTE_ABATE1 to ID_LOTE_ABATE40 (null
// for none) are made of, in one read: a row per carcass and anomaly record (one with a
// null PONTO_CONTROLE for a carcass without any), classified as the count statement's
// branches see them. Per carcass (ID_LOTE_ABATE, ID_REGISTRO_ABATE): its halves' origin
// codes ORIGEM_A and ORIGEM_B (null where a half has none), their condemnation classes
// CLASSE_A and CLASSE_B (numbers 1 up in the order of kCondemnationClasses, null for
// none) and VEZES_A, how many times a condemned half A counts (its company's parameters
// rows). Per record: METADE, the carcass-half key when it takes the half off its lot's
// market at a control point other than "DIF", with PESO, what that counts; ORDEM of its
// point and FORA 1 when it took the carcass off the lot's market at a point of the view;
// DIF_A and DIF_B 1 when it did so at "DIF" for that half's class's reason.
QString MetadesDosLotes();

// The counted items behind one count, one row each with its weight PESO: the lot's
// (parameter ID_LOTE_ABATE) or, for the totals row, those of every lot of the day
// (DATA_ABATE, ID_LINHA_PRODUCAO); and the heading row.
QString Rastreabilidade();
QString RastreabilidadeDoDia();

// The origin codes of the day with their descriptions, by priority.
// Parameters DATA_ABATE, ID_LINHA_PRODUCAO.
QString LegendaHabilitacao();

// The issue-date flag of a company, as three lines. Parameter CODIGO_EMPRESA.
QStringList DataEmissao();

}
