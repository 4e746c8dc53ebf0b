#pragma once

#include <QStringList>

// The report's statements, in SQL that the suite's Oracle server accepts as it stands.
namespace ResumoStatements {

// Active lines of process type M of the companies the user may work for, the working
// company's first. No parameters.
QString LinhaProducao();

// One row per lot of the line on the date; count fields COLUNA1 to COLUNA19 at 0.
// Parameters DATA_ABATE, ID_LINHA_PRODUCAO.
QString Relatorio();

// The heading rows: control points but "PH", "Condenações", "Não Apreendidas", the day's
// origin codes and "TOTAL", at most 22. Parameters DATA_ABATE, ID_LINHA_PRODUCAO.
QString SiglasCabecalho();

// One count of one lot under one heading row. Parameters ID_LOTE_ABATE, SIGLA,
// TIPO_GRUPO, CONDENACAO, NAO_APREENDIDAS.
QString Totais();

// The origin codes of the day with their descriptions, by priority.
// Parameters DATA_ABATE, ID_LINHA_PRODUCAO.
QString LegendaHabilitacao();

// The issue-date flag of a company, as three lines. Parameter CODIGO_EMPRESA.
QStringList DataEmissao();

}
