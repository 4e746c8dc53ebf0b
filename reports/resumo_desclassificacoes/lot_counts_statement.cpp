#include "resumo_desclassificacoes/resumo_statements.h"
#include "resumo_desclassificacoes/statement_fragments.h"

#include <iterator>

namespace ResumoStatements {
namespace {

// The number (1 up) of the condemnation class of typification `tf`; NULL for none.
QString classOf(const QString &tf)
{
    QString whens;
    for (int n = 1; n <= int(std::size(kCondemnationClasses)); ++n)
        whens += QStringLiteral(" WHEN %1 THEN %2").arg(QString::fromLatin1(kCondemnationClasses[n - 1].condition).replace(QStringLiteral("TF."), tf + u'.')).arg(n);
    return QStringLiteral("CASE%1 END").arg(whens);
}

}

QString MetadesDosLotes()
{
    QStringList lotParams;
    for (int n = 1; n <= kLotesPorContagem; ++n)
        lotParams << QStringLiteral(":ID_LOTE_ABATE%1").arg(n);
    // The lots are read first, by key, then each lot's carcasses by their lot, never the
    // anomaly records first: SQLite keeps the order of CROSS and LEFT JOINs (to Oracle the
    // CROSS JOIN is a join by the WHERE). Every other table is read by its key.
    return QStringLiteral(R"(SELECT R.ID_LOTE_ABATE, R.ID_REGISTRO_ABATE,
       CASE WHEN D2.ID_DESTINO_ABATE IS NOT NULL THEN COALESCE(DA.SIGLA, D2.SIGLA) END ORIGEM_A,
       CASE WHEN D2.ID_DESTINO_ABATE IS NOT NULL THEN COALESCE(DB.SIGLA, D2.SIGLA) END ORIGEM_B,
       %1 CLASSE_A,
       %2 CLASSE_B,
       CASE WHEN TFA.GRAXARIA = 1 OR TFA.CONDENACAO = 1
            THEN (SELECT COUNT(*) FROM KORVA_PEC.PARAMETROS P WHERE P.CODIGO_EMPRESA = R.CODIGO_EMPRESA)
       END VEZES_A,
       H.PONTO_CONTROLE,
       CASE WHEN PC.PONTO_CONTROLE IS NOT NULL AND H.PONTO_CONTROLE <> 'DIF'
             AND H.ID_HABILITACAO_ANTERIOR = L.ID_DESTINO_ABATE AND L.ID_DESTINO_ABATE <> H.ID_HABILITACAO_ATUAL
            THEN H.ID_REGISTRO_ABATE || H.BANDA
       END METADE,
       CASE WHEN PC.ORDEM <= 3 THEN 1 ELSE 0.5 END PESO,
       PC.ORDEM,
       CASE WHEN PC.PONTO_CONTROLE IS NOT NULL AND L.ID_DESTINO_ABATE <> H.ID_HABILITACAO_ATUAL THEN 1 END FORA,
       CASE WHEN PC.PONTO_CONTROLE IS NOT NULL AND H.PONTO_CONTROLE = 'DIF' AND L.ID_DESTINO_ABATE <> H.ID_HABILITACAO_ATUAL
             AND H.MOTIVO_DESCLASSIFICACAO = TFA.MOTIVO_DESCLASSIFICACAO THEN 1
       END DIF_A,
       CASE WHEN PC.PONTO_CONTROLE IS NOT NULL AND H.PONTO_CONTROLE = 'DIF' AND L.ID_DESTINO_ABATE <> H.ID_HABILITACAO_ATUAL
             AND H.MOTIVO_DESCLASSIFICACAO = TFB.MOTIVO_DESCLASSIFICACAO THEN 1
       END DIF_B
  FROM KORVA_PEC.LOTE_ABATE L
 CROSS JOIN KORVA_PEC.REGISTRO_ABATE R
  LEFT JOIN KORVA_PEC.DESTINO_ABATE D2 ON D2.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE
  LEFT JOIN KORVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = R.PROCEDENCIA_CAMARA
  LEFT JOIN KORVA_PEC.DESTINO_ABATE DB ON DB.ID_DESTINO_ABATE = R.PROCEDENCIA_CAMARA_B
  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO TFA ON TFA.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO
  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO TFB ON TFB.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO_B
  LEFT JOIN KORVA_PEC.HISTORICO_ANOMALIA H ON H.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
  LEFT JOIN KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE PC ON PC.PONTO_CONTROLE = H.PONTO_CONTROLE
 WHERE L.ID_LOTE_ABATE IN (%3)
   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE)")
        .arg(classOf(QStringLiteral("TFA")), classOf(QStringLiteral("TFB")), lotParams.join(QStringLiteral(", ")));
}

}
