/*
 * Assembles the Oracle statements of the report as text. Fragments that several statements may
 * need, such as the joins that select a day's lots or carcasses, are kept as constants and spliced
 * in through numbered markers, while line, date and company stay named parameters to be bound by
 * the caller. The heading and legend statements share one fragment, so both take their origin
 * codes from the same carcasses.
 */
#include "resumo_desclassificacoes/resumo_statements.h"
#include "resumo_desclassificacoes/statement_fragments.h"

namespace ResumoStatements {

// A FROM and WHERE clause to be placed inside a larger query. The aliases LP, E, L and DA are part
// of its contract, because Relatorio's select list refers to them. The joins are inner ones, so a
// lot without a destination yields no row.
const char *const kLotsOfTheDay = R"(          FROM KORVA_PCP.LINHA_PRODUCAO LP
          JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO
                                             AND OC.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
          JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA
          JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO
          JOIN KORVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE
         WHERE LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
           AND L.DATA = :DATA_ABATE)";

// Pads the sequence to at least two digits: 7 becomes 07, and 123 stays 123. LPAD cuts text longer
// than the given length, which is why the length is never taken below the sequence's own.
const char *const kLotText = "LPAD(L.SEQUENCIA, GREATEST(2, LENGTH(L.SEQUENCIA)), '0')";

namespace {

// Carcasses slaughtered on the date for the line, with the destination of their first
// half's chamber origin (D, may be missing) and of their lot (D2).
const char *const kOriginsOfTheDay = R"(FROM KORVA_PEC.REGISTRO_ABATE R
        JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE
        JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
        LEFT JOIN KORVA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = R.PROCEDENCIA_CAMARA
        JOIN KORVA_PEC.DESTINO_ABATE D2 ON D2.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE
       WHERE R.DATA_ABATE = :DATA_ABATE
         AND OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO)";

}

// The company is shown as SIF, city and, if present, state; when SIF or city is missing, its
// registered name is used, and failing that the SIF alone. The sort field is 1 for the working
// company and 2 for the others.
QString LinhaProducao()
{
    return QStringLiteral(R"(SELECT /*PRG#8428*/ *
  FROM (SELECT l.id_linha_producao,
               l.codigo_empresa,
               l.descricao,
               CASE WHEN e.sif IS NOT NULL AND e.cidade IS NOT NULL
                    THEN 'SIF ' || e.sif || ' - ' || e.cidade || CASE WHEN e.uf IS NOT NULL THEN '-' || e.uf END
                    ELSE NVL(e.razao_social, CASE WHEN e.sif IS NOT NULL THEN 'SIF ' || e.sif END)
               END empresa,
               decode(l.codigo_empresa, KORVA.PKG_KORVA.Get_Empresa, 1, 2) campo_ordem
          FROM korva_pcp.linha_producao l
          JOIN korva_fis.empresa e ON l.codigo_empresa = e.codigo_empresa
         WHERE l.Ativa = 1
           AND KORVA.PERMISSAO_EMPRESA( e.codigo_empresa) = 1
           AND l.tipo_processo = 'M')
 ORDER BY campo_ordem, descricao, empresa)");
}

// The permission is returned as a column and not used as a filter, so the caller can tell a line
// the user may not see from one that does not exist.
QString EmpresaDaLinha()
{
    return QStringLiteral(R"(SELECT l.codigo_empresa, KORVA.PERMISSAO_EMPRESA(l.codigo_empresa) permitida, TRIM(USER) usuario,
       l.id_linha_producao || ' - ' || l.descricao linha_producao
  FROM korva_pcp.linha_producao l
 WHERE l.id_linha_producao = :ID_LINHA_PRODUCAO)");
}

// Received animals are summed per lot in a subquery, so a lot held in several pens still gives one
// row. The count columns are constant zeros here; the statement only provides the fields.
QString Relatorio()
{
    // Constants need no place in the GROUP BY, so the generated list goes only into the select
    // part. The fragments are inserted as Latin-1 and must stay plain ASCII.
    QString counts;
    for (int n = 1; n <= 19; ++n)
        counts += QStringLiteral(",\n       0 COLUNA%1").arg(n);
    // Lots order by their sequence as a number: the zero-padded text by length, then by text.
    return QStringLiteral(R"(SELECT SIF, LOTE, DESTINO, ID_LINHA_PRODUCAO, P_DATA_ABATE, LINHA_PRODUCAO, USUARIO, ID_LOTE_ABATE,
       SUM(QUANTIDADE) TOTAL_RECEBIDO%1
  FROM (SELECT 'Serviço de Inspeção Federal - ' ||
               CASE WHEN LP.SIF IS NOT NULL AND LP.LOCAL_PRODUCAO IS NOT NULL
                    THEN LP.SIF || ' - ' || LP.LOCAL_PRODUCAO
                    ELSE NVL(E.SIF, '') || ' - ' ||
                         NVL(LP.LOCAL_PRODUCAO, NVL(E.CIDADE, '') || '-' || NVL(E.UF, ''))
               END SIF,
               %3 LOTE,
               DA.SIGLA DESTINO,
               LP.ID_LINHA_PRODUCAO ID_LINHA_PRODUCAO,
               :DATA_ABATE P_DATA_ABATE,
               LP.ID_LINHA_PRODUCAO || ' - ' || LP.DESCRICAO LINHA_PRODUCAO,
               TRIM(USER) USUARIO,
               L.ID_LOTE_ABATE ID_LOTE_ABATE,
               (SELECT SUM(LC.QUANTIDADE)
                  FROM KORVA_PEC.LOTE_ABATE_CURRAL LC
                 WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE) QUANTIDADE
%2)
 GROUP BY SIF, LOTE, DESTINO, ID_LINHA_PRODUCAO, P_DATA_ABATE, LINHA_PRODUCAO, USUARIO, ID_LOTE_ABATE
 ORDER BY LENGTH(LOTE), LOTE)")
        .arg(counts, QLatin1String(kLotsOfTheDay), QLatin1String(kLotText));
}

// Group "M" sorts before "P", which puts control points ahead of origin codes. The two fixed rows
// tie at order 4, and CONDENACAO then places "Não Apreendidas" (0) before "Condenações" (1).
// Origins start from 99 plus their priority, and TOTAL has 9999.
QString SiglasCabecalho()
{
    // The limit keeps the first 22 rows in the union's own order (control points by
    // order, the two fixed rows, the origins by priority, TOTAL last); the final order is
    // the three sort keys, then the union part, so "DIF" (order 4) precedes
    // "Não Apreendidas".
    return QStringLiteral(R"(SELECT CABECALHO, DESCRICAO, SIGLA, TIPO_GRUPO, CONDENACAO, NAO_APREENDIDAS
  FROM (SELECT SUBSTR(TMP.CABECALHO, 1, 20) CABECALHO, TMP.CABECALHO DESCRICAO, TMP.SIGLA, TMP.TIPO_GRUPO, TMP.PRIORIDADE,
               TMP.CONDENACAO, TMP.NAO_APREENDIDAS, TMP.PARTE,
               ROW_NUMBER() OVER (ORDER BY TMP.PARTE, TMP.PRIORIDADE, TMP.SIGLA) LINHA
          FROM (SELECT VPD.DESCRICAO CABECALHO, VPD.PONTO_CONTROLE SIGLA, 'M' TIPO_GRUPO, VPD.ORDEM PRIORIDADE,
                       0 CONDENACAO, 0 NAO_APREENDIDAS, 1 PARTE
                  FROM KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE VPD
                 WHERE VPD.PONTO_CONTROLE <> 'PH'
                UNION ALL
                SELECT 'Condenações', 'DIF', 'M', 4, 1, 0, 2 FROM DUAL
                UNION ALL
                SELECT 'Não Apreendidas', 'DIF', 'M', 4, 0, 1, 3 FROM DUAL
                UNION ALL
                SELECT ORIGEM.SIGLA, ORIGEM.SIGLA, 'P', ORIGEM.PRIORIDADE, 0, 0, 4
                  FROM (SELECT DISTINCT NVL(D.SIGLA, D2.SIGLA) SIGLA,
                               99 + NVL(NVL(D.PRIORIDADE, D2.PRIORIDADE), 0) PRIORIDADE
                          %1) ORIGEM
                UNION ALL
                SELECT 'TOTAL', 'TOTAL', 'P', 9999, 0, 0, 4 FROM DUAL) TMP) CABECALHOS
 WHERE LINHA <= 22
 ORDER BY TIPO_GRUPO, PRIORIDADE, CONDENACAO, PARTE, SIGLA)")
        .arg(QLatin1String(kOriginsOfTheDay));
}

// Where the carcass's chamber origin is missing, the lot's destination supplies code, description
// and priority. DISTINCT reduces the carcasses to one row per combination of the three.
QString LegendaHabilitacao()
{
    return QStringLiteral(R"(SELECT TMP.*
  FROM (SELECT DISTINCT NVL(D.SIGLA, D2.SIGLA) SIGLA,
               NVL(D.DESCRICAO, D2.DESCRICAO) DESCRICAO,
               NVL(NVL(D.PRIORIDADE, D2.PRIORIDADE), 0) PRIORIDADE
          %1) TMP
 ORDER BY TMP.PRIORIDADE, TMP.SIGLA)")
        .arg(QLatin1String(kOriginsOfTheDay));
}

// The lines carry no spaces at their ends, so they must be joined with a line break or a space.
QStringList DataEmissao()
{
    return {QStringLiteral("select data_emissao_relatorio"), QStringLiteral("from korva_pec.parametros"),
            QStringLiteral("where codigo_empresa = :codigo_empresa")};
}

}
