/*
 * Checks the list of half carcasses behind a count of the report, then its text cells and its CSV.
 * Each test fills a fresh fixture database, makes its SQL changes and only then runs the report,
 * because the helpers read the finished run. They turn a printed lot and a heading caption into
 * the lot id and HeadingRow that Rastreabilidade takes; the rows it returns go on to TraceCells or
 * TraceCsv.
 */
#include "resumo_desclassificacoes/rastreabilidade.h"
#include "support/resumo_fixture.h"

#include <QtTest>

using F = ResumoFixture;

namespace {

// Takes the first row with this caption. Without a match the result is a default HeadingRow, so a
// mistyped caption is not reported here.
HeadingRow headingRow(ResumoDesclassificacoes &report, const QString &caption)
{
    for (const HeadingRow &row : report.ShownHeadingRows())
        if (row.caption == caption)
            return row;
    return {};
}

// An empty optional asks for the items of every lot. For a single lot, Locate moves the current
// record of cds_Relatorio and ID_LOTE_ABATE is then read from that record, so the lot has to be in
// the report just run.
std::optional<double> lotId(ResumoDesclassificacoes &report, const QString &lot)
{
    if (lot == u"TOTAL")
        return std::nullopt;
    report.cds_Relatorio.Locate("LOTE", lot);
    return report.cds_Relatorio.FieldByName("ID_LOTE_ABATE").AsFloat();
}

QList<TraceRow> detail(ResumoDesclassificacoes &report, const QString &lot, const QString &caption)
{
    return Rastreabilidade(*report.Q_Totais.Connection(), report.Key(), lotId(report, lot),
                           headingRow(report, caption));
}

// "lot carcass half weight" of every row.
QStringList items(const QList<TraceRow> &rows)
{
    QStringList list;
    for (const TraceRow &row : rows) {
        const QStringList cells = TraceCells(row);
        list << QStringList{cells[0], cells[1], cells[2], cells.last()}.join(u' ');
    }
    return list;
}

}

class TestRastreabilidade : public QObject {
    Q_OBJECT

private slots:
    void theItemsBehindACount_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a half counts once however many records") << "" << "01" << "Cabeça" << QStringList{"01 102 A 1,0", "01 102 B 1,0"};
        QTest::newRow("a later point counts halves") << "" << "01" << "Toalete" << QStringList{"01 103 A 0,5"};
        QTest::newRow("sequestration: first at DIF only, both halves of the class")
            << "" << "01" << "Inspeção Final" << QStringList{"01 108 A 0,5", "01 108 B 0,5"};
        QTest::newRow("not seized") << "" << "01" << "Não Apreendidas" << QStringList{"01 106 B 0,5"};
        // The change adds a row to PARAMETROS, and 105 A is then listed twice while 105 B stays
        // single.
        QTest::newRow("a half-A condemnation once per parameters row")
            << "INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (1)" << "01" << "Condenações"
            << QStringList{"01 105 A 0,5", "01 105 A 0,5", "01 105 B 0,5"};
        QTest::newRow("a chamber origin") << "" << "01" << "CHN" << QStringList{"01 109 A 0,5"};
        QTest::newRow("the totals row lists every lot") << "" << "TOTAL" << "MI" << QStringList{"01 110 A 0,5", "01 110 B 0,5", "02 201 A 0,5", "02 201 B 0,5"};
        QTest::newRow("a count of 0") << "" << "02" << "Cabeça" << QStringList{};
    }
    void theItemsBehindACount()
    {
        QFETCH(QString, change);
        QFETCH(QString, lot);
        QFETCH(QString, caption);
        QFETCH(QStringList, expected);
        F f;
        f.busyLot();
        // Lot 02 gives the totals row a second lot to list, with carcass 201 under MI, and serves
        // the count of 0 because it has nothing under Cabeça.
        f.lot(2, 2, F::MI);
        f.carcass(201, 2);
        if (!change.isEmpty())
            f.sql(change);
        ResumoDesclassificacoes &report = f.run();
        QCOMPARE(items(detail(report, lot, caption)), expected);
    }

    void theColumnsOfEachKindOfItem()
    {
        F f;
        f.busyLot();
        f.sql("UPDATE KORVA_PEC.TIPIFICACAO_GADO SET DESCRICAO = 'Graxaria' WHERE ID_TIPIFICACAO_GADO = 3");
        f.sql("UPDATE KORVA_PEC.HISTORICO_ANOMALIA SET MOTIVO_DESCLASSIFICACAO = 21 WHERE PONTO_CONTROLE = 'P1'");
        ResumoDesclassificacoes &report = f.run();
        QCOMPARE(TraceColumns(), (QStringList{"Lote", "Registro", "Banda", "Ponto", "Descrição do ponto", "Motivo", "Habilitação anterior",
                                              "Habilitação atual", "Tipificação", "Procedência", "Data do abate", "Peso"}));
        QCOMPARE(TraceCells(detail(report, "01", "Cabeça").first()),
                 (QStringList{"01", "102", "A", "P1", "Cabeça", "21", "UE", "MI", "", "", "14/12/2026", "1,0"}));
        QCOMPARE(TraceCells(detail(report, "01", "Condenações").first()),
                 (QStringList{"01", "105", "A", "DIF", "Inspeção Final", "31", "UE", "NHB", "3 - Graxaria", "", "14/12/2026", "0,5"}));
        // An item counted by its origin has no control point, reason or change of habilitation:
        // those cells stay empty and Procedência is filled instead.
        QCOMPARE(TraceCells(detail(report, "01", "CHN").first()),
                 (QStringList{"01", "109", "A", "", "", "", "", "", "", "CHN", "14/12/2026", "0,5"}));
    }

    // A text a spreadsheet would take as a formula is written as text.
    void theCsvEndsWithTheWeightAndHoldsNoFormula()
    {
        F f;
        f.busyLot();
        f.sql("UPDATE KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE SET DESCRICAO = '=1+2' WHERE PONTO_CONTROLE = 'P1'");
        ResumoDesclassificacoes &report = f.run();
        // The description of P1 is also the heading's caption, so the items are looked up by the
        // changed text.
        const QByteArray bytes = TraceCsv(detail(report, "01", "=1+2"));
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // mid(3) drops the three bytes of the byte order mark. The last record also ends in CR LF,
        // which leaves the empty string at the end of the split list.
        QCOMPARE(QString::fromUtf8(bytes.mid(3)).split("\r\n"),
                 (QStringList{"Lote;Registro;Banda;Ponto;Descrição do ponto;Motivo;Habilitação anterior;Habilitação atual;"
                              "Tipificação;Procedência;Data do abate;Peso",
                              "01;102;A;P1;'=1+2;;UE;MI;;;14/12/2026;1,0", "01;102;B;P1;'=1+2;;UE;NHB;;;14/12/2026;1,0", ""}));
    }
};

QTEST_MAIN(TestRastreabilidade)
#include "tst_rastreabilidade.moc"
