#include "resumo_desclassificacoes/resumo_statements.h"
#include "resumo_desclassificacoes/statement_fragments.h"

#include <QList>

namespace ResumoStatements {

const CondemnationClass kCondemnationClasses[3] = {
    {"CONDENACAO GRAXARIA", "TF.GRAXARIA = 1", 1, 0},
    {"CONDENACAO NE", "TF.GRAXARIA = 0 AND TF.CONDENACAO = 1", 0, 1},
    {"CONDENACAO SEQUESTRO", "TF.GRAXARIA IN (2, 3) AND TF.CONDENACAO = 1", 0, 0},
};

namespace {

// The anomaly records of carcass R that took it off its lot's market at "DIF" for its
// class's reason (TF), with no earlier control point having taken it off before.
const char *const kFirstAtDif = R"(FROM KORVA_PEC.HISTORICO_ANOMALIA HH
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
                                     AND PC.ORDEM < PP.ORDEM))";

// One branch of the count: the rows it yields are its counted items (carcass halves),
// each with its weight and the heading row it counts under. The per-lot count, the
// counts of the whole day and the detail rows are all generated from these descriptions.
struct CountBranch {
    QString comment;
    QString sources;    // R is the carcass and L its lot
    QString conditions; // what makes a row of the sources an item; empty: every row is
    QString tipoGrupo;
    int condenacao;
    int naoApreendidas;
    QString sigla;      // the heading code the item counts under
    bool alsoTotal;     // the item counts under "TOTAL" as well
    QString item;       // when several rows are one item: the item's key; empty otherwise
    QString itemOrder;  // which of those rows shows the item in the detail
    QString weight;
    // The detail columns, as the branch knows them; NULL where it does not use them.
    QString banda, pontoControle, motivo, habilitacaoAnterior, habilitacaoAtual, tipificacao, procedencia;
};

// Each distinct carcass-half key taken off the lot's market at a control point other
// than "DIF": 1 at the points of order 1 to 3, 0.5 at later points.
CountBranch controlPointBranch()
{
    return {QStringLiteral("PONTO DE CONTROLE"),
            QStringLiteral(R"(KORVA_PEC.HISTORICO_ANOMALIA H
        JOIN KORVA_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = H.ID_REGISTRO_ABATE
        JOIN KORVA_PEC.LOTE_ABATE L ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
        JOIN KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE PP ON PP.PONTO_CONTROLE = H.PONTO_CONTROLE)"),
            QStringLiteral("H.PONTO_CONTROLE <> 'DIF' AND H.ID_HABILITACAO_ANTERIOR = L.ID_DESTINO_ABATE "
                           "AND L.ID_DESTINO_ABATE <> H.ID_HABILITACAO_ATUAL"),
            QStringLiteral("M"), 0, 0, QStringLiteral("H.PONTO_CONTROLE"), false,
            QStringLiteral("H.ID_REGISTRO_ABATE || H.BANDA"),
            QStringLiteral("H.DATA_HORA, H.ID_HABILITACAO_ATUAL, H.MOTIVO_DESCLASSIFICACAO"),
            QStringLiteral("CASE WHEN PP.ORDEM <= 3 THEN 1 ELSE 0.5 END"),
            QStringLiteral("H.BANDA"), QStringLiteral("H.PONTO_CONTROLE"), QStringLiteral("H.MOTIVO_DESCLASSIFICACAO"),
            QStringLiteral("H.ID_HABILITACAO_ANTERIOR"), QStringLiteral("H.ID_HABILITACAO_ATUAL"), QStringLiteral("NULL"),
            QStringLiteral("NULL")};
}

// 0.5 per carcass half of the lot in a condemnation class, first taken off at "DIF". The
// half-A branch joins the parameters row of the carcass's company: a carcass counts once
// per such row, and not at all when its company has none.
CountBranch condemnationBranch(const CondemnationClass &condemnation, bool halfA)
{
    const QString typification = halfA ? QStringLiteral("R.ID_TIPIFICACAO") : QStringLiteral("R.ID_TIPIFICACAO_B");
    const QString firstAtDif = QLatin1String(kFirstAtDif);
    return {QLatin1String(condemnation.comment),
            QStringLiteral(R"(KORVA_PEC.REGISTRO_ABATE R
        JOIN KORVA_PEC.LOTE_ABATE L ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
        JOIN KORVA_PEC.TIPIFICACAO_GADO TF ON TF.ID_TIPIFICACAO_GADO = %1%2)")
                .arg(typification, halfA ? QStringLiteral("\n        JOIN KORVA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA")
                                         : QString()),
            QStringLiteral("%1\n         AND EXISTS (SELECT 1\n                 %2)").arg(QLatin1String(condemnation.condition), firstAtDif),
            QStringLiteral("M"), condemnation.condenacao, condemnation.naoApreendidas, QStringLiteral("'DIF'"), false, QString(), QString(),
            QStringLiteral("0.5"),
            halfA ? QStringLiteral("'A'") : QStringLiteral("'B'"), QStringLiteral("'DIF'"), QStringLiteral("TF.MOTIVO_DESCLASSIFICACAO"),
            QStringLiteral("(SELECT MIN(HH.ID_HABILITACAO_ANTERIOR) %1)").arg(firstAtDif),
            QStringLiteral("(SELECT MIN(HH.ID_HABILITACAO_ATUAL) %1)").arg(firstAtDif), typification, QStringLiteral("NULL")};
}

// 0.5 per carcass half of the lot under its origin code (its chamber origin's, or the lot
// destination's when it has none) and under "TOTAL".
CountBranch originBranch(const char *chamberOrigin, bool halfA)
{
    return {QStringLiteral("PROCEDENCIA"),
            QStringLiteral(R"(KORVA_PEC.REGISTRO_ABATE R
        JOIN KORVA_PEC.LOTE_ABATE L ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
        LEFT JOIN KORVA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = R.%1
        JOIN KORVA_PEC.DESTINO_ABATE D2 ON L.ID_DESTINO_ABATE = D2.ID_DESTINO_ABATE)")
                .arg(QLatin1String(chamberOrigin)),
            QString(), QStringLiteral("P"), 0, 0, QStringLiteral("COALESCE(D.SIGLA, D2.SIGLA)"), true, QString(),
            QString(), QStringLiteral("0.5"), halfA ? QStringLiteral("'A'") : QStringLiteral("'B'"), QStringLiteral("NULL"),
            QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"),
            QStringLiteral("COALESCE(D.SIGLA, D2.SIGLA)")};
}

const QList<CountBranch> &countBranches()
{
    static const QList<CountBranch> branches{
        controlPointBranch(),
        condemnationBranch(kCondemnationClasses[0], true),
        condemnationBranch(kCondemnationClasses[0], false),
        condemnationBranch(kCondemnationClasses[1], true),
        condemnationBranch(kCondemnationClasses[1], false),
        condemnationBranch(kCondemnationClasses[2], true),
        condemnationBranch(kCondemnationClasses[2], false),
        originBranch("PROCEDENCIA_CAMARA", true),
        originBranch("PROCEDENCIA_CAMARA_B", false),
    };
    return branches;
}

// Which lots a statement counts.
const QString kOneLot = QStringLiteral("R.ID_LOTE_ABATE = :ID_LOTE_ABATE");
QString lotsOfTheDay() { return QStringLiteral("R.ID_LOTE_ABATE IN (SELECT L.ID_LOTE_ABATE\n%1)").arg(QLatin1String(kLotsOfTheDay)); }

// The branch is meant for the heading row given as parameters SIGLA, TIPO_GRUPO,
// CONDENACAO and NAO_APREENDIDAS.
QString forTheHeadingRow(const CountBranch &branch)
{
    const QString sigla = branch.alsoTotal ? QStringLiteral("DECODE(:SIGLA, 'TOTAL', %1, :SIGLA)").arg(branch.sigla)
                                           : QStringLiteral(":SIGLA");
    return QStringLiteral(":TIPO_GRUPO = '%1' AND :CONDENACAO = %2 AND :NAO_APREENDIDAS = %3 AND %4 = %5")
        .arg(branch.tipoGrupo)
        .arg(branch.condenacao)
        .arg(branch.naoApreendidas)
        .arg(branch.sigla, sigla);
}

// Count: what a count adds up; Detail: also the item's columns.
enum class Columns { Count, Detail };

// The branch's items among `lots`, counted under `sigla`, restricted by `heading`.
QString items(const CountBranch &branch, const QString &sigla, const QString &lots, const QString &heading, Columns columns)
{
    QList<QPair<QString, QString>> select{{QStringLiteral("R.ID_LOTE_ABATE"), QStringLiteral("ID_LOTE_ABATE")},
                                          {sigla, QStringLiteral("SIGLA")},
                                          {u'\'' + branch.tipoGrupo + u'\'', QStringLiteral("TIPO_GRUPO")},
                                          {QString::number(branch.condenacao), QStringLiteral("CONDENACAO")},
                                          {QString::number(branch.naoApreendidas), QStringLiteral("NAO_APREENDIDAS")},
                                          {branch.weight, QStringLiteral("QTDE")}};
    if (columns == Columns::Detail)
        select += {{QStringLiteral("R.ID_REGISTRO_ABATE"), QStringLiteral("ID_REGISTRO_ABATE")},
                   {branch.banda, QStringLiteral("BANDA")},
                   {branch.pontoControle, QStringLiteral("PONTO_CONTROLE")},
                   {branch.motivo, QStringLiteral("MOTIVO_DESCLASSIFICACAO")},
                   {branch.habilitacaoAnterior, QStringLiteral("ID_HABILITACAO_ANTERIOR")},
                   {branch.habilitacaoAtual, QStringLiteral("ID_HABILITACAO_ATUAL")},
                   {branch.tipificacao, QStringLiteral("ID_TIPIFICACAO")},
                   {branch.procedencia, QStringLiteral("PROCEDENCIA")},
                   {QStringLiteral("R.DATA_ABATE"), QStringLiteral("DATA_ABATE")}};
    QStringList expressions, names;
    for (const auto &[expression, name] : select) {
        expressions << expression + u' ' + name;
        names << name;
    }
    QStringList conditions{branch.conditions, lots, heading};
    conditions.removeAll(QString());
    const QString where = conditions.join(QStringLiteral("\n         AND "));
    if (branch.item.isEmpty())
        return QStringLiteral("\n      SELECT /* %1 */ %2\n        FROM %3\n       WHERE %4")
            .arg(branch.comment, expressions.join(QStringLiteral(",\n             ")), branch.sources, where);
    // Several rows make one item: the first of them stands for it.
    return QStringLiteral("\n      SELECT /* %1 */ %2\n        FROM (SELECT %3,\n                     ROW_NUMBER() OVER (PARTITION BY "
                          "R.ID_LOTE_ABATE, %4, %5 ORDER BY %6) ITEM_LINHA\n                FROM %7\n               WHERE %8)\n"
                          "       WHERE ITEM_LINHA = 1")
        .arg(branch.comment, names.join(QStringLiteral(", ")), expressions.join(QStringLiteral(",\n                     ")), sigla,
             branch.item, branch.itemOrder, branch.sources, where);
}

// The items of every branch meant for the heading row of the parameters, among `lots`.
QString itemsOfTheHeadingRow(const QString &lots, Columns columns)
{
    QStringList branches;
    for (const CountBranch &branch : countBranches())
        branches << items(branch, branch.sigla, lots, forTheHeadingRow(branch), columns);
    return branches.join(QStringLiteral("\n      UNION ALL"));
}

// The rows the per-lot count adds up.
const QString kCounted = QStringLiteral("TMP.TIPO_GRUPO = :TIPO_GRUPO\n   AND TMP.QTDE > 0");

QString detail(const QString &lots)
{
    return QStringLiteral(R"(SELECT %1 LOTE, TMP.ID_REGISTRO_ABATE, TMP.BANDA, TMP.PONTO_CONTROLE, PC.DESCRICAO DESCRICAO_PONTO,
       TMP.MOTIVO_DESCLASSIFICACAO, HA.SIGLA HABILITACAO_ANTERIOR, HB.SIGLA HABILITACAO_ATUAL,
       TMP.ID_TIPIFICACAO, TG.DESCRICAO TIPIFICACAO, TMP.PROCEDENCIA, TMP.DATA_ABATE, TMP.QTDE PESO
  FROM (%2) TMP
  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = TMP.ID_LOTE_ABATE
  LEFT JOIN KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE PC ON PC.PONTO_CONTROLE = TMP.PONTO_CONTROLE
  LEFT JOIN KORVA_PEC.DESTINO_ABATE HA ON HA.ID_DESTINO_ABATE = TMP.ID_HABILITACAO_ANTERIOR
  LEFT JOIN KORVA_PEC.DESTINO_ABATE HB ON HB.ID_DESTINO_ABATE = TMP.ID_HABILITACAO_ATUAL
  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO TG ON TG.ID_TIPIFICACAO_GADO = TMP.ID_TIPIFICACAO
 WHERE %3
 ORDER BY LENGTH(%1), %1, TMP.ID_REGISTRO_ABATE, TMP.BANDA)")
        .arg(QLatin1String(kLotText), itemsOfTheHeadingRow(lots, Columns::Detail), kCounted);
}

}

QString Totais()
{
    return QStringLiteral("SELECT SUM(TMP.QTDE) QTDE, TMP.TIPO_GRUPO\n  FROM (%1) TMP\n WHERE %2\n GROUP BY TMP.TIPO_GRUPO")
        .arg(itemsOfTheHeadingRow(kOneLot, Columns::Count), kCounted);
}

QString Rastreabilidade() { return detail(kOneLot); }

QString RastreabilidadeDoDia() { return detail(lotsOfTheDay()); }

}
