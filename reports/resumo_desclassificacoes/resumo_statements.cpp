#include "resumo_desclassificacoes/resumo_statements.h"

namespace ResumoStatements {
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

// A carcass taken off its lot's market at "DIF" for its class's reason, with no earlier
// control point having taken it off before.
const char *const kFirstAtDif = R"(EXISTS (SELECT 1
                 FROM KORVA_PEC.HISTORICO_ANOMALIA HH
                 JOIN KORVA_PEC.REGISTRO_ABATE RR ON HH.ID_REGISTRO_ABATE = RR.ID_REGISTRO_ABATE
                 JOIN KORVA_PEC.LOTE_ABATE LL ON RR.ID_LOTE_ABATE = LL.ID_LOTE_ABATE
                 JOIN KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE PP ON PP.PONTO_CONTROLE = HH.PONTO_CONTROLE
                WHERE RR.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                  AND HH.PONTO_CONTROLE = 'DIF'
                  AND LL.ID_DESTINO_ABATE <> HH.ID_HABILITACAO_ATUAL
                  AND HH.MOTIVO_DESCLASSIFICACAO = TF.MOTIVO_DESCLASSIFICACAO
                  AND NOT EXISTS (SELECT 1
                                    FROM KORVA_PEC.HISTORICO_ANOMALIA HHH
                                    JOIN KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE PC ON HHH.PONTO_CONTROLE = PC.PONTO_CONTROLE
                                   WHERE HHH.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                                     AND LL.ID_DESTINO_ABATE <> HHH.ID_HABILITACAO_ATUAL
                                     AND PC.ORDEM < PP.ORDEM)))";

struct Condemnation {
    const char *comment;
    const char *classCondition;
    const char *switchedOn;
};

// Half 0.5 per carcass half of the lot in a condemnation class, first taken off at "DIF".
// The half-A branch joins the parameters row of the carcass's company.
QString condemnationBranch(const Condemnation &kind, bool halfA)
{
    return QStringLiteral(R"(
      SELECT /* %1 */ 0.5 QTDE, 'M' TIPO_GRUPO
        FROM KORVA_PEC.REGISTRO_ABATE R
        JOIN KORVA_PEC.LOTE_ABATE L ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
        JOIN KORVA_PEC.TIPIFICACAO_GADO TF ON TF.ID_TIPIFICACAO_GADO = %2%3
       WHERE R.ID_LOTE_ABATE = :ID_LOTE_ABATE
         AND %4
         AND %5
         AND %6)")
        .arg(QLatin1String(kind.comment), halfA ? QStringLiteral("R.ID_TIPIFICACAO") : QStringLiteral("R.ID_TIPIFICACAO_B"),
             halfA ? QStringLiteral("\n        JOIN KORVA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA") : QString(),
             QLatin1String(kind.classCondition), QLatin1String(kind.switchedOn), QLatin1String(kFirstAtDif));
}

// Half 0.5 per carcass half of the lot whose origin code (its chamber origin's, or the
// lot destination's) is the heading's, or any code for "TOTAL".
QString originBranch(const char *chamberOrigin)
{
    return QStringLiteral(R"(
      SELECT 0.5 QTDE, 'P' TIPO_GRUPO
        FROM KORVA_PEC.REGISTRO_ABATE R
        JOIN KORVA_PEC.LOTE_ABATE L ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
        LEFT JOIN KORVA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = R.%1
        JOIN KORVA_PEC.DESTINO_ABATE D2 ON L.ID_DESTINO_ABATE = D2.ID_DESTINO_ABATE
       WHERE R.ID_LOTE_ABATE = :ID_LOTE_ABATE
         AND NVL(D.SIGLA, D2.SIGLA) = DECODE(:SIGLA, 'TOTAL', NVL(D.SIGLA, D2.SIGLA), :SIGLA)
         AND :TIPO_GRUPO = 'P' AND :CONDENACAO = 0 AND :NAO_APREENDIDAS = 0)")
        .arg(QLatin1String(chamberOrigin));
}

}

QString LinhaProducao()
{
    return QStringLiteral(R"(SELECT /*PRG#8428*/ *
  FROM (SELECT l.id_linha_producao,
               l.codigo_empresa,
               l.descricao,
               decode(l.codigo_empresa, KORVA.PKG_KORVA.Get_Empresa, 1, 2) campo_ordem
          FROM korva_pcp.linha_producao l
          JOIN korva_fis.empresa e ON l.codigo_empresa = e.codigo_empresa
         WHERE l.Ativa = 1
           AND KORVA.PERMISSAO_EMPRESA( e.codigo_empresa) = 1
           AND l.tipo_processo = 'M')
 ORDER BY campo_ordem, descricao)");
}

QString Relatorio()
{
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
               LPAD(L.SEQUENCIA, GREATEST(2, LENGTH(L.SEQUENCIA)), '0') LOTE,
               DA.SIGLA DESTINO,
               LP.ID_LINHA_PRODUCAO ID_LINHA_PRODUCAO,
               :DATA_ABATE P_DATA_ABATE,
               LP.ID_LINHA_PRODUCAO || ' - ' || LP.DESCRICAO LINHA_PRODUCAO,
               TRIM(USER) USUARIO,
               L.ID_LOTE_ABATE ID_LOTE_ABATE,
               (SELECT SUM(LC.QUANTIDADE)
                  FROM KORVA_PEC.LOTE_ABATE_CURRAL LC
                 WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE) QUANTIDADE
          FROM KORVA_PCP.LINHA_PRODUCAO LP
          JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO
                                             AND OC.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
          JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA
          JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO
          JOIN KORVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE
         WHERE LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
           AND L.DATA = :DATA_ABATE)
 GROUP BY SIF, LOTE, DESTINO, ID_LINHA_PRODUCAO, P_DATA_ABATE, LINHA_PRODUCAO, USUARIO, ID_LOTE_ABATE
 ORDER BY LENGTH(LOTE), LOTE)")
        .arg(counts);
}

QString SiglasCabecalho()
{
    // The limit keeps the first 22 rows in the union's own order (control points by
    // order, the two fixed rows, the origins by priority, TOTAL last); the final order is
    // the three sort keys, then the union part, so "DIF" (order 4) precedes
    // "Não Apreendidas".
    return QStringLiteral(R"(SELECT CABECALHO, SIGLA, TIPO_GRUPO, CONDENACAO, NAO_APREENDIDAS
  FROM (SELECT SUBSTR(TMP.CABECALHO, 1, 20) CABECALHO, TMP.SIGLA, TMP.TIPO_GRUPO, TMP.PRIORIDADE,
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

QString Totais()
{
    const Condemnation graxaria{"CONDENACAO GRAXARIA", "TF.GRAXARIA = 1",
                                ":TIPO_GRUPO = 'M' AND :CONDENACAO = 1 AND :NAO_APREENDIDAS = 0 AND :SIGLA = 'DIF'"};
    const Condemnation naoApreendida{"CONDENACAO NE", "TF.GRAXARIA = 0 AND TF.CONDENACAO = 1",
                                     ":TIPO_GRUPO = 'M' AND :CONDENACAO = 0 AND :NAO_APREENDIDAS = 1 AND :SIGLA = 'DIF'"};
    const Condemnation sequestro{"CONDENACAO SEQUESTRO", "TF.GRAXARIA IN (2, 3) AND TF.CONDENACAO = 1",
                                 ":TIPO_GRUPO = 'M' AND :CONDENACAO = 0 AND :NAO_APREENDIDAS = 0 AND :SIGLA = 'DIF'"};
    QString branches = QStringLiteral(R"(
      SELECT SUM(CASE WHEN X.ORDEM <= 3 THEN 1 ELSE 0.5 END) QTDE, 'M' TIPO_GRUPO
        FROM (SELECT DISTINCT H.ID_REGISTRO_ABATE || H.BANDA ID, 'M' TIPO, PP.ORDEM
                FROM KORVA_PEC.HISTORICO_ANOMALIA H
                JOIN KORVA_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = H.ID_REGISTRO_ABATE
                JOIN KORVA_PEC.LOTE_ABATE L ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
                JOIN KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE PP ON PP.PONTO_CONTROLE = H.PONTO_CONTROLE
               WHERE R.ID_LOTE_ABATE = :ID_LOTE_ABATE
                 AND H.PONTO_CONTROLE = :SIGLA
                 AND H.ID_HABILITACAO_ANTERIOR = L.ID_DESTINO_ABATE
                 AND L.ID_DESTINO_ABATE <> H.ID_HABILITACAO_ATUAL
                 AND :SIGLA <> 'DIF' AND :TIPO_GRUPO = 'M' AND :CONDENACAO = 0 AND :NAO_APREENDIDAS = 0) X
       GROUP BY X.TIPO, X.ORDEM)");
    for (const Condemnation *kind : {&graxaria, &naoApreendida, &sequestro})
        branches += QStringLiteral("\n      UNION ALL") + condemnationBranch(*kind, true) + QStringLiteral("\n      UNION ALL")
                    + condemnationBranch(*kind, false);
    branches += QStringLiteral("\n      UNION ALL") + originBranch("PROCEDENCIA_CAMARA") + QStringLiteral("\n      UNION ALL")
                + originBranch("PROCEDENCIA_CAMARA_B");
    return QStringLiteral(R"(SELECT SUM(TMP.QTDE) QTDE, TMP.TIPO_GRUPO
  FROM (%1) TMP
 WHERE TMP.TIPO_GRUPO = :TIPO_GRUPO
   AND TMP.QTDE > 0
 GROUP BY TMP.TIPO_GRUPO)")
        .arg(branches);
}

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

QStringList DataEmissao()
{
    return {QStringLiteral("select data_emissao_relatorio"), QStringLiteral("from korva_pec.parametros"),
            QStringLiteral("where codigo_empresa = :codigo_empresa")};
}

}
