/*
 * Runs the report on small sets of lots, carcasses and anomalies and checks what comes out:
 * heading rows, counts, column widths, PDF text, CSV cells and page links. A typical test fills
 * its own fixture, changes rows with SQL, runs the report and then reads the report's datasets and
 * page elements. Data has to be in place before the run, because the checks read what that run
 * left in the report object. Running again on the same fixture reuses that object, which is how
 * leftovers of an earlier run are caught. PDF checks go through the external tools pdftotext and
 * pdftoppm.
 */
#include "reports/count_checks.h"
#include "reports/plan_checks.h"
#include "output/output_file.h"
#include "reportengine/text_measure.h"
#include "resumo_desclassificacoes/resumo_export.h"
#include "resumo_desclassificacoes/resumo_statements.h"
#include "support/error_text.h"
#include "support/resumo_fixture.h"

#include <QBuffer>
#include <QProcess>
#include <QtTest>

using F = ResumoFixture;

namespace {

// Walks the report's own heading dataset and leaves its cursor at the end. The list keeps the
// dataset's order, so index 0 is column 1 and index 8 is the first column after the eight reasons.
QStringList captions(ResumoDesclassificacoes &report)
{
    QStringList list;
    dataaccess::Query &headings = report.Q_SiglasCabecalho;
    for (headings.First(); !headings.Eof(); headings.Next())
        list << headings.FieldByName("CABECALHO").AsString();
    return list;
}

// The element is dereferenced without a test, so the name must exist on the page. Widths here are
// in inches, while box() gives millimetres.
float widthOf(ResumoDesclassificacoes &report, const QString &name) { return report.ppRelatorio.FindElement(name)->Width(); }

// Pages count from 1. Giving the same number to -f and -l limits the output to that page, -layout
// keeps a printed row on one text line, and the final "-" sends the text to standard output. If
// the tool does not start, the result is an empty string.
QString pdfText(const QString &pdf, int page)
{
    QProcess process;
    process.start("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The colour most of page 1's strongly red or blue pixels have, as poppler renders the PDF:
// the logo is the page's only colour.
QColor logoColour(const QString &pdf)
{
    QProcess render;
    // -singlefile keeps the page number out of the output name, so the image is exactly the PDF's
    // path plus "-page.png". At 36 dpi a page is only a few hundred pixels wide, which keeps the
    // pixel loop short.
    render.start("pdftoppm", {"-r", "36", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, pdf + "-page"});
    render.waitForFinished(60000);
    const QImage page(pdf + "-page.png");
    // If no image was written, the page is null with height 0, the loops do not run and both
    // counts stay 0.
    int red = 0, blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // The comparison adds 1 or 0. Pixels blended with white at the edges of the logo fail
            // the limit of 60 and are not counted.
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            blue += c.blue() > 200 && c.green() < 60 && c.red() < 60;
        }
    // Fewer than 20 coloured pixels give an invalid colour, which equals neither red nor blue, so
    // a page without a logo fails the comparison.
    return red + blue < 20 ? QColor() : QColor(red > blue ? Qt::red : Qt::blue);
}

QByteArray bitmapOf(Qt::GlobalColor colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer need not be opened first: Qt's image writer opens a closed device for writing
    // itself.
    QBuffer buffer(&bytes);
    image.save(&buffer, "BMP");
    return bytes;
}

// `count` origin markets M00, M01 ... of priorities 30 onwards, each with one carcass in lot 1.
void originMarkets(ResumoFixture &f, int count)
{
    f.batch([&] {
        for (int i = 0; i < count; ++i) {
            // For i = 3 this gives market id 13, code M03, priority 33 and carcass 103. Priority
            // rises with the number in the code, which the row limit test relies on to know which
            // markets drop out.
            const int market = 10 + i;
            f.sql("INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE) VALUES (:id, :s, 'x', :p)",
                  {{"id", market}, {"s", QStringLiteral("M%1").arg(i, 2, 10, QChar('0'))}, {"p", 30 + i}});
            // The last argument sets the chamber origin of one half only, so each of these markets
            // counts 0.5.
            f.carcass(100 + i, 1, 1, 1, market);
        }
    });
}

}

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The class has no fields, so nothing passes from one test to the next.
class TestResumo : public QObject {
    Q_OBJECT

private slots:
    // All rows but the last read one and the same lot. Counts are in carcasses, with a half as
    // 0.5, and the origins add up to the total: UE 9.5 + CHN 0.5 + MI 1.0 = 11.0.
    void eachKindOfHeadingRowCounts_data()
    {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("expected");
        QTest::newRow("point of order 1, two records of one half count once") << "01" << "Cabeça" << 2.0;
        QTest::newRow("a record that kept the market") << "01" << "Fígado" << 0.0;
        QTest::newRow("point of order 3") << "01" << "Carcaça" << 1.0;
        QTest::newRow("point of order 5 counts halves") << "01" << "Toalete" << 0.5;
        QTest::newRow("a point without records") << "01" << "Câmara" << 0.0;
        QTest::newRow("DIF sequestration, first at DIF only") << "01" << "Inspeção Final" << 1.0;
        QTest::newRow("not seized") << "01" << "Não Apreendidas" << 0.5;
        QTest::newRow("rendering condemnation") << "01" << "Condenações" << 1.0;
        QTest::newRow("origin of halves without a chamber origin") << "01" << "UE" << 9.5;
        QTest::newRow("origin of a chamber") << "01" << "CHN" << 0.5;
        QTest::newRow("origin of both halves") << "01" << "MI" << 1.0;
        QTest::newRow("TOTAL: the registered carcasses") << "01" << "TOTAL" << 11.0;
        QTest::newRow("a lot without carcasses") << "99" << "TOTAL" << 0.0;
    }
    // The data is rebuilt and the report run again for every row, so each expected count stands by
    // itself.
    void eachKindOfHeadingRowCounts()
    {
        QFETCH(QString, lot);
        QFETCH(QString, caption);
        QFETCH(double, expected);
        F f;
        f.busyLot();
        // Lot 99 exists but has no carcasses. Its count must come out as 0 and not as a missing
        // row.
        f.lot(2, 99, F::CHN);
        f.run();
        QCOMPARE(f.count(lot, caption), expected);
    }

    void theStatementsFindCarcassesAndAnomaliesByIndex_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("heading rows") << ResumoStatements::SiglasCabecalho();
        QTest::newRow("one count") << ResumoStatements::Totais();
        QTest::newRow("halves of some lots") << ResumoStatements::MetadesDosLotes();
        QTest::newRow("legend") << ResumoStatements::LegendaHabilitacao();
    }
    // Checks the query plan of the statement's text without running the report, so a statement
    // that scans a large table fails here even when its counts are right. The failure message
    // lists the scans found.
    void theStatementsFindCarcassesAndAnomaliesByIndex()
    {
        QFETCH(QString, sql);
        SuiteFixture suite; // never analysed: the plans may not depend on statistics
        const QStringList scans = LargeTableScans(suite.path(), sql);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join("; ")));
    }

    // With busyLot and its parameters row both headings count 1.0. Deleting the row takes away
    // half A's share of each and leaves 0.5, and the report must still run to the end.
    void theHalfACondemnationsNeedTheCompanyParameters()
    {
        F f;
        f.busyLot();
        f.sql("DELETE FROM KORVA_PEC.PARAMETROS");
        f.run();
        QCOMPARE(f.count("01", "Condenações"), 0.5);   // half B only
        QCOMPARE(f.count("01", "Inspeção Final"), 0.5); // half B of the salted carcass
        QVERIFY(!f.report().ImprimiDataEmissao);
    }

    // The day's counts come from one statement; the per-lot statement is the reference.
    void theDayCountsAreThePerLotCounts_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("as loaded") << "";
        // A plain join to this table would count everything twice with two rows and nothing with
        // none, so both cases are tried.
        QTest::newRow("two parameters rows") << "INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (1)";
        QTest::newRow("no parameters row") << "DELETE FROM KORVA_PEC.PARAMETROS";
        // NULL equals nothing in SQL, so a match on the market code alone would lose this half.
        QTest::newRow("a half without a market code") << "UPDATE KORVA_PEC.DESTINO_ABATE SET SIGLA = NULL WHERE SIGLA = 'CHN'";
        // The market's code now equals the code of the TOTAL heading, so the two must be told
        // apart by more than the code.
        QTest::newRow("a market coded TOTAL") << "UPDATE KORVA_PEC.DESTINO_ABATE SET SIGLA = 'TOTAL' WHERE SIGLA = 'CHN'";
        QTest::newRow("DIF without an order") << "UPDATE KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE SET ORDEM = NULL WHERE PONTO_CONTROLE = 'DIF'";
        QTest::newRow("no point with an order") << "UPDATE KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE SET ORDEM = NULL";
        QTest::newRow("DIF records without a reason") << "UPDATE KORVA_PEC.HISTORICO_ANOMALIA SET MOTIVO_DESCLASSIFICACAO = NULL "
                                                        "WHERE PONTO_CONTROLE = 'DIF' AND BANDA = 'A'";
        QTest::newRow("records without a present eligibility") << "UPDATE KORVA_PEC.HISTORICO_ANOMALIA SET ID_HABILITACAO_ATUAL = NULL "
                                                                 "WHERE BANDA = 'B'";
    }
    void theDayCountsAreThePerLotCounts()
    {
        QFETCH(QString, change);
        F f;
        f.busyLot();
        // Three lots are needed to show a count landing on the wrong one: lot 2 has anomalies on
        // both halves of one carcass, and lot 3 has no carcass, so its counts must all be 0.
        f.lot(2, 2, F::CHN);
        f.carcass(201, 2, 3, 1, F::UE);
        f.anomaly(201, "A", "DIF", F::CHN, F::NHB, 31);
        f.anomaly(201, "B", "P6", F::CHN, F::MI);
        f.lot(3, 3, F::MI, {4});
        if (!change.isEmpty())
            f.sql(change);
        ResumoDesclassificacoes &report = f.run();
        // Makes sure there are three rows to compare, since an empty report would show no
        // differences either.
        QVERIFY(report.cds_Relatorio.RecordCount() == 3);
        const QStringList differences = CountsDifferingFromPerLot(report);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join("; ")));
    }

    // Eight reasons, three origins and TOTAL take 12 of the 18 column slots. The columns divide
    // the width between them, with TOTAL wider than the others.
    void theColumnPlanForEightReasonsAndThreeOrigins()
    {
        F f;
        f.busyLot();
        ResumoDesclassificacoes &report = f.run();
        QCOMPARE(captions(report), (QStringList{"Cabeça", "Fígado", "Carcaça", "Inspeção Final", "Não Apreendidas", "Condenações",
                                                "Toalete", "Câmara", "UE", "CHN", "MI", "TOTAL"}));
        // A slot is made of one element from each of these five families. Slots 1 to 12 must show
        // all five and slots 13 to 18 none.
        for (int n = 1; n <= 18; ++n)
            for (const char *family : {"lblMtv", "rtTxt", "txtSigla", "ppTot", "txtTot"})
                QCOMPARE(report.ppRelatorio.FindElement(QLatin1String(family) + QString::number(n))->Visible, n <= 12);
        QCOMPARE(widthOf(report, "rtTxt12"), 0.5429f);
        QCOMPARE(widthOf(report, "ppTot12"), 0.5429f);
        QCOMPARE(widthOf(report, "rtlbl12"), 0.5429f);
        QCOMPARE(widthOf(report, "rtTxt11"), 0.4479f);
        // The frame over the origins spans columns 9 to 12: the width of rtlbl9, two columns of
        // 0.4479 and TOTAL's 0.5429, less 1.5 % of that sum. The sum is kept in double and cut to
        // float only at the end, because the element's width is a float.
        const double sum = double(widthOf(report, "rtlbl9")) + 2 * double(0.4479f) + double(0.5429f);
        QCOMPARE(widthOf(report, "ppTitProc"), float(sum - sum * 1.5 / 100));
        QCOMPARE(widthOf(report, "ppTipoCondenacoes"), float(sum - sum * 1.5 / 100));
        reportengine::Element *title = report.ppRelatorio.FindElement("ppTitProc");
        reportengine::Element *label = report.ppRelatorio.FindElement("ppLblProcedencia");
        // The label has to be centred on its frame. Each centre is left plus half the width, and
        // the small tolerance takes up float rounding.
        QVERIFY(qAbs(label->Left() + label->Width() / 2 - (title->Left() + title->Width() / 2)) < 1e-5);
    }

    // Without carcasses there are no origin columns, so TOTAL moves up to slot 9, right after the
    // eight reasons, and takes its wider width there. A later run in the same report object must
    // undo that.
    void aDayWithoutCarcassesPutsTotalAfterTheReasonsAndTheNextRunResetsIt()
    {
        F f;
        f.lot(1, 1, F::UE);
        ResumoDesclassificacoes &report = f.run();
        QCOMPARE(captions(report).last(), QStringLiteral("TOTAL"));
        QCOMPARE(captions(report).size(), 9);
        QCOMPARE(widthOf(report, "rtTxt9"), 0.5429f);
        QCOMPARE(f.count("01", "TOTAL"), 0.0);

        f.lot(2, 1, F::UE);
        // The new lot is moved to the next day by SQL, and the carcass below likewise. Lot 1 stays
        // on the first day, so the second run sees only lot 2.
        f.sql("UPDATE KORVA_PEC.LOTE_ABATE SET DATA = :d WHERE ID_LOTE_ABATE = 2", {{"d", QDateTime(F::kDay.addDays(1), QTime(0, 0))}});
        f.carcass(201, 2);
        f.sql("UPDATE KORVA_PEC.REGISTRO_ABATE SET DATA_ABATE = :d", {{"d", QDateTime(F::kDay.addDays(1), QTime(0, 0))}});
        // Slot 9 now holds UE and TOTAL goes to slot 10. If the width set by the first run stayed,
        // slot 9 would still measure 0.5429.
        f.run(F::kDay.addDays(1));
        QCOMPARE(captions(report).at(8), QStringLiteral("UE"));
        QCOMPARE(widthOf(report, "rtTxt9"), float(11.115 / 25.4)); // back to its design width
        QCOMPARE(widthOf(report, "rtTxt10"), 0.5429f);
    }

    // Of the 25 rows that qualify, 22 are kept: TOTAL goes first, then M15 and M14, which have the
    // highest priority numbers. That leaves 8 reasons and the 14 markets M00 to M13.
    void theRowLimitDropsTotalFirstThenTheHighestPriorities()
    {
        F f;
        f.lot(1, 1, F::UE);
        originMarkets(f, 16);
        ResumoDesclassificacoes &report = f.run(); // 8 reasons, 16 chamber origins and TOTAL: 25 qualify
        const QStringList shown = captions(report);
        QCOMPARE(shown.size(), 22);
        QCOMPARE(shown.at(8), QStringLiteral("M00"));
        QCOMPARE(shown.last(), QStringLiteral("M13"));
        QVERIFY(!shown.contains("TOTAL") && !shown.contains("M14") && !shown.contains("M15"));
        QCOMPARE(f.count("01", "M10"), 0.5); // row 19 is counted; rows 20 to 22 have no count field
        // Column 18 is the last one with a count field and holds M09: 8 reasons plus the tenth
        // market.
        QCOMPARE(report.cds_Relatorio.FieldByName("COLUNA18").AsFloat(), 0.5);
    }

    void totalInTheLastSlotStaysWithinThePrintableWidth()
    {
        F f;
        f.lot(1, 1, F::UE);
        originMarkets(f, 9);
        ResumoDesclassificacoes &report = f.run(); // 8 reasons, 9 origins and TOTAL: 18 slots
        QCOMPARE(captions(report).size(), 18);
        QCOMPARE(captions(report).last(), QStringLiteral("TOTAL"));
        // The width of a landscape A4 page less the margin on both sides: 297 - 12.7 = 284.3 mm.
        const double printable = 297 - 2 * 6.35;
        QStringList frames{"ppTitProc", "ppTipoCondenacoes"};
        for (int n = 1; n <= 18; ++n)
            for (const char *family : {"rtTxt", "rtlbl", "ppTot"})
                if (report.ppRelatorio.FindElement(QLatin1String(family) + QString::number(n)))
                    frames << QLatin1String(family) + QString::number(n);
        for (const QString &name : frames) {
            const reportengine::MmRect &box = report.ppRelatorio.FindElement(name)->box();
            QVERIFY2(box.left + box.width <= printable + 1e-3, qPrintable(QStringLiteral("%1 ends at %2 mm").arg(name).arg(box.left + box.width)));
        }
        // Staying inside is not enough for the last column: its right edge must lie on the
        // printable edge itself, to within a thousandth of a millimetre.
        QVERIFY(qAbs(report.ppRelatorio.FindElement("rtTxt18")->box().left + report.ppRelatorio.FindElement("rtTxt18")->box().width - printable) < 1e-3);
    }

    // "Departamento de " has 16 characters, so four of the next word remain. Index 3 is the DIF
    // point's place among the reasons.
    void aCaptionIsCutTo20Characters()
    {
        F f;
        f.sql("UPDATE KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE SET DESCRICAO = 'Departamento de Inspeção Final' WHERE PONTO_CONTROLE = 'DIF'");
        f.lot(1, 1, F::UE);
        QCOMPARE(captions(f.run()).at(3), QStringLiteral("Departamento de Insp"));
    }

    // Sorted as text the lots would come out as 07, 100, 99. The expected order follows the
    // number, pads to two digits and does not cut a third.
    void lotsPrintTheirWholeSequenceInNumberOrder()
    {
        F f;
        f.lot(1, 100, F::UE);
        f.lot(2, 7, F::MI);
        f.lot(3, 99, F::CHN, {4, 5});
        ResumoDesclassificacoes &report = f.run();
        QStringList lots;
        for (report.cds_Relatorio.First(); !report.cds_Relatorio.Eof(); report.cds_Relatorio.Next())
            lots << report.cds_Relatorio.FieldByName("LOTE").AsString();
        QCOMPARE(lots, (QStringList{"07", "99", "100"}));
        // The loop above left the cursor at the end, so lot 99 has to be located before its fields
        // are read. Its two receipts, 4 and 5, add up to the 9.0 expected below.
        report.cds_Relatorio.Locate("LOTE", "99");
        QCOMPARE(report.cds_Relatorio.FieldByName("TOTAL_RECEBIDO").AsFloat(), 9.0);
        QCOMPARE(report.cds_Relatorio.FieldByName("DESTINO").AsString(), QStringLiteral("CHN"));
        QCOMPARE(report.cds_Relatorio.FieldByName("USUARIO").AsString(), QStringLiteral("INSPETOR"));
        QCOMPARE(report.cds_Relatorio.FieldByName("LINHA_PRODUCAO").AsString(), QStringLiteral("1 - Abate Bovinos"));
        QCOMPARE(report.cds_Relatorio.FieldByName("P_DATA_ABATE").AsDateTime().date(), F::kDay);
    }

    // Missing values as the suite's data holds them: NULLs and empty texts.
    void missingValuesPrintAsOnTheServer()
    {
        F f;
        f.sql("UPDATE KORVA_PCP.LINHA_PRODUCAO SET DESCRICAO = ''");
        // A point without an order must come after all the ordered reasons and still before the
        // first origin, CHN.
        f.sql("INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('P9', 'Sem Ordem', NULL)");
        f.sql("INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE) VALUES (9, '', 'Sem Sigla', 2)");
        f.lot(1, 1, F::CHN);
        // Written as SQL because this lot needs a NULL sequence. It prints an empty lot number and
        // sorts after the numbered lots.
        f.sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ID_DESTINO_ABATE, SEQUENCIA, DATA) "
              "VALUES (2, 1, 1, NULL, :d)", {{"d", QDateTime(F::kDay, QTime(0, 0))}});
        f.lot(3, 2, F::UE);
        f.carcass(1, 1);                   // two halves recorded without BANDA at Cabeça
        f.carcass(2, 1);
        f.anomaly(1, QString(), "P1", F::CHN, F::MI);
        f.anomaly(2, QString(), "P1", F::CHN, F::MI);
        f.carcass(3, 1, 1, 1, 9, 9);       // from a chamber whose code is '': the lot's CHN
        ResumoDesclassificacoes &report = f.run();

        // Two carcasses with one record each count 2.0, so a missing BANDA neither drops a record
        // nor merges the two.
        QCOMPARE(f.count("01", "Cabeça"), 2.0);
        // Carcasses 1 and 2 have no origin and carcass 3 comes from a market with an empty code.
        // All three fall back to the lot's CHN.
        QCOMPARE(f.count("01", "CHN"), 3.0);
        const QStringList headings = captions(report);
        QCOMPARE(headings.indexOf("Sem Ordem"), headings.indexOf("CHN") - 1);
        QStringList lots;
        for (report.cds_Relatorio.First(); !report.cds_Relatorio.Eof(); report.cds_Relatorio.Next())
            lots << report.cds_Relatorio.FieldByName("LOTE").AsString();
        QCOMPARE(lots, (QStringList{"01", "02", ""}));
        QCOMPARE(report.cds_Relatorio.FieldByName("LINHA_PRODUCAO").AsString(), QStringLiteral("1 - "));
    }

    // The line's own SIF number is used only when the line also has a site. With a site alone, the
    // company's 1234 stands before it; without a site, both the number and the place come from the
    // company.
    void theFederalInspectionText_data()
    {
        QTest::addColumn<QVariant>("lineSif");
        QTest::addColumn<QVariant>("site");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line SIF and site") << QVariant("999") << QVariant("Colina") << "Serviço de Inspeção Federal - 999 - Colina";
        QTest::newRow("site without line SIF") << QVariant() << QVariant("Colina") << "Serviço de Inspeção Federal - 1234 - Colina";
        QTest::newRow("line SIF without site") << QVariant("999") << QVariant() << "Serviço de Inspeção Federal - 1234 - Barretos-SP";
        QTest::newRow("neither") << QVariant() << QVariant() << "Serviço de Inspeção Federal - 1234 - Barretos-SP";
    }
    void theFederalInspectionText()
    {
        QFETCH(QVariant, lineSif);
        QFETCH(QVariant, site);
        QFETCH(QString, expected);
        F f;
        // A default QVariant is bound as NULL, which is how the rows above leave out a value.
        f.sql("UPDATE KORVA_PCP.LINHA_PRODUCAO SET SIF = :s, LOCAL_PRODUCAO = :l", {{"s", lineSif}, {"l", site}});
        f.lot(1, 1, F::UE);
        QCOMPARE(f.run().cds_Relatorio.FieldByName("SIF").AsString(), expected);
    }

    // Only the value 1 turns the flag on. 0, 2, NULL and a missing row all leave it off.
    void theIssueDateFlag_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "UPDATE KORVA_PEC.PARAMETROS SET DATA_EMISSAO_RELATORIO = 1" << true;
        QTest::newRow("0") << "UPDATE KORVA_PEC.PARAMETROS SET DATA_EMISSAO_RELATORIO = 0" << false;
        QTest::newRow("2") << "UPDATE KORVA_PEC.PARAMETROS SET DATA_EMISSAO_RELATORIO = 2" << false;
        QTest::newRow("null") << "UPDATE KORVA_PEC.PARAMETROS SET DATA_EMISSAO_RELATORIO = NULL" << false;
        QTest::newRow("no row") << "DELETE FROM KORVA_PEC.PARAMETROS" << false;
    }
    void theIssueDateFlag()
    {
        QFETCH(QString, change);
        QFETCH(bool, expected);
        F f;
        f.sql(change);
        f.lot(1, 1, F::UE);
        QCOMPARE(f.run().ImprimiDataEmissao, expected);
    }

    void theLegendFallsBackToTheLotsDestination()
    {
        F f;
        f.sql("INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE) VALUES (9, 'XX', NULL, NULL)");
        f.lot(1, 1, F::CHN);
        f.carcass(1, 1);                   // no chamber origin: the lot's CHN
        f.carcass(2, 1, 1, 1, F::MI);      // from MI
        f.carcass(3, 1, 1, 1, 9);          // a code without description or priority
        ResumoDesclassificacoes &report = f.run();
        // The pages are not generated in this test, so the summary band's handler is called
        // directly before the legend rows are read.
        report.ppSummaryBand1BeforePrint();
        QStringList legend;
        dataaccess::ClientDataSet &rows = report.cdsLegendaHabilitacao;
        for (rows.First(); !rows.Eof(); rows.Next())
            legend << rows.FieldByName("SIGLA").AsString() + "=" + rows.FieldByName("DESCRICAO").AsString() + "/"
                          + QString::number(rows.FieldByName("PRIORIDADE").AsFloat());
        // XX has neither description nor priority and takes both from the lot's destination, China
        // and 3. It therefore stands beside CHN and before MI, whose priority is 9.
        QCOMPARE(legend, (QStringList{"CHN=China/3", "XX=China/3", "MI=Mercado Interno/9"}));
    }

    void aPdfOfTheDayReadsAsPrinted()
    {
#ifdef Q_OS_WIN
        QSKIP("pdftotext reads the PDF on Linux; scripts/test-windows.sh compares this build's PDF text with the Linux build's");
#endif
        F f;
        f.batch([&] {
            // The two receipts make the 1.234 looked for below. Of the 1235 carcasses one half
            // comes from MI, which leaves 1234.5 for UE, printed as 1.234,5.
            f.lot(1, 1, F::UE, {1000, 234});
            for (int i = 0; i < 1235; ++i)
                f.carcass(10000 + i, 1, 1, 1, QVariant(), i == 0 ? QVariant(F::MI) : QVariant());
            // The same on a small scale: 13 carcasses less one half give 12,5.
            f.lot(2, 2, F::UE, {13});
            for (int i = 0; i < 13; ++i)
                f.carcass(20000 + i, 2, 1, 1, QVariant(), i == 0 ? QVariant(F::MI) : QVariant());
            // Brings the day to 31 lots, one more than the first page holds, so the break falls
            // between lots 30 and 31.
            for (int n = 3; n <= 31; ++n)
                f.lot(n, n, F::CHN, {1});
        });
        ResumoDesclassificacoes &report = f.run();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("r101.pdf");
        WriteOutputFile(pdf, ResumoPdf(report));
        const QString first = pdfText(pdf, 1), second = pdfText(pdf, 2);
        for (const char *expected : {"Resumo Desclassificações Rastreabilidade", "Linha Produção:", "1 - Abate Bovinos",
                                        "Data do Abate:", "14/12/2026", "Serviço de Inspeção Federal - 1234 - Barretos-SP", "R101",
                                        "Desclassificações", "Total por Habilitação", "Lote", "Recebidos", "Habilitação", "Sequestro",
                                        "Cabeça", "Não Apreendidas", "Condenações", "UE", "TOTAL", "1.234", "1.234,5", "12,5",
                                        "0,0", "Usuário:", "INSPETOR", "Emissão:", "Pag.:", "VALDORNE Software"})
            QVERIFY2(first.contains(QString::fromUtf8(expected)), expected);
        // A lot's row is recognised by its number at the start of a line, since 30 or 31 could
        // also occur inside a date or a count.
        QVERIFY(first.contains(QRegularExpression("\\n\\s*30\\s")));
        QVERIFY(!first.contains(QRegularExpression("\\n\\s*31\\s")));
        QVERIFY(second.contains(QRegularExpression("\\n\\s*31\\s")));
        QVERIFY(second.contains("Resumo Desclassificações Rastreabilidade") && second.contains("Legenda"));

        f.sql("UPDATE KORVA_PEC.PARAMETROS SET DATA_EMISSAO_RELATORIO = 0");
        // The flag is read during the run, so changing the table is not enough: the report has to
        // run again before the PDF is written.
        f.run();
        WriteOutputFile(pdf, ResumoPdf(report));
        QVERIFY(!pdfText(pdf, 1).contains("Emissão:") && !pdfText(pdf, 2).contains("Emissão:"));
    }

    // The logo beside the SIF heading is the line's company's, not the session's working
    // company's; a run on another company's line reads it again.
    void theLogoIsTheLineCompanys()
    {
#ifdef Q_OS_WIN
        QSKIP("poppler renders the PDF on Linux");
#endif
        F f;
        f.sql("UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = :l WHERE CODIGO_EMPRESA = 1", {{"l", bitmapOf(Qt::red)}});
        f.sql("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, SIF, CIDADE, UF, LOGOTIPO) VALUES (2, '777', 'Lins', 'SP', :l)",
              {{"l", bitmapOf(Qt::blue)}});
        f.sql("INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO) "
              "VALUES (2, 2, 'Abate Bovinos', 1, 'M')");
        f.sql("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO) VALUES (2, 2, 2)");
        f.sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ID_DESTINO_ABATE, SEQUENCIA, DATA) "
              "VALUES (2, 2, 1, 1, :d)",
              {{"d", QDateTime(F::kDay, QTime(0, 0))}});
        f.lot(1, 1, F::UE, {1});
        ResumoDesclassificacoes &report = f.run(); // working company 1, its own line first
        QTemporaryDir dir;
        // Each PDF gets its own name, and so does the image made from it, so a colour cannot be
        // read from an earlier page.
        const auto pdfOf = [&](const QString &name) {
            const QString pdf = dir.filePath(name);
            WriteOutputFile(pdf, ResumoPdf(report));
            return pdf;
        };
        QCOMPARE(logoColour(pdfOf("line1.pdf")), QColor(Qt::red));

        report.Run({2, F::kDay});
        const QString line2 = pdfOf("line2.pdf");
        QVERIFY(pdfText(line2, 1).contains("Serviço de Inspeção Federal - 777 - Lins-SP"));
        QCOMPARE(logoColour(line2), QColor(Qt::blue));

        report.Run({1, F::kDay});
        QCOMPARE(logoColour(pdfOf("line1-again.pdf")), QColor(Qt::red));
    }

    // A day of 10,001 carcasses: its totals ("10.001,0") are wider than their boxes at the
    // design's size; they print smaller and keep off their frames.
    void aBusyDaysTotalsKeepOffTheirFrames()
    {
        F f;
        f.batch([&] {
            f.lot(1, 1, F::UE, {10001});
            for (int i = 0; i < 10001; ++i)
                f.carcass(10000 + i, 1);
        });
        const reportengine::Page page = f.run().ppRelatorio.Generate().last();
        // TOTAL is also a column heading, so the totals row is found by its bold text at the first
        // column's left edge, 6.35 + 1.324 = 7.674 mm. Taking off the text's 1.058 mm offset gives
        // the top of the row's frames.
        double rowTop = -1;
        for (const reportengine::PageText &text : page.texts)
            if (text.text == u"TOTAL" && text.font.bold && qAbs(text.rect.left - (6.35 + 1.324)) < 0.01)
                rowTop = text.rect.top - 1.058;
        QVERIFY(rowTop > 0);
        QStringList checked;
        for (const reportengine::PageText &text : page.texts) {
            if (text.rect.top < rowTop || text.rect.top > rowTop + 4.763)
                continue;
            // Where the characters are: the rectangle of a text that fits its box is the box.
            const double width = reportengine::textWidthMm(text.text, text.font);
            // A text wider than its rectangle sticks out. Right-aligned, 14 mm of text in a
            // rectangle from 100 to 110 mm starts at 96 mm, which the rectangle alone would not
            // show.
            const double left = text.alignment == reportengine::Alignment::Right ? text.rect.left + text.rect.width - width
                                : text.alignment == reportengine::Alignment::Center ? text.rect.left + (text.rect.width - width) / 2
                                                                                    : text.rect.left;
            // The frame is chosen by the text's centre, because the ends of a text that is too
            // wide may lie in the neighbouring frames.
            const double centre = left + width / 2;
            bool inFrame = false;
            for (const reportengine::PageBox &frame : page.boxes)
                if (qAbs(frame.rect.top - rowTop) < 0.01 && frame.rect.left < centre && centre < frame.rect.left + frame.rect.width) {
                    // Half a millimetre must stay free on both sides, so a text that only touches
                    // its frame fails too.
                    inFrame = left >= frame.rect.left + 0.5 && left + width <= frame.rect.left + frame.rect.width - 0.5;
                    break;
                }
            QVERIFY2(inFrame, qPrintable(QStringLiteral("%1 at %2 mm, %3 mm wide").arg(text.text).arg(left).arg(width)));
            checked << text.text;
        }
        // Shows that the loop really met the wide totals, since it would also pass with no text in
        // the row.
        QVERIFY2(checked.contains("10.001") && checked.contains("10.001,0"), qPrintable(checked.join(' ')));
    }

    void theCsvHoldsTheLotsAndTotals()
    {
        F f;
        f.busyLot();
        f.lot(2, 2, F::CHN, {1234});
        ResumoDesclassificacoes &report = f.run();
        const QByteArray bytes = ResumoCsv(ResumoTableOf(report));
        // The file starts with the three-byte UTF-8 mark, which is skipped before the text is
        // split into lines.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
        QCOMPARE(lines.size(), 5); // heading, two lots, TOTAL, and the empty rest after the last CR LF
        QCOMPARE(lines[0], QStringLiteral("Lote;Recebidos;Habilitação;Cabeça;Fígado;Carcaça;Inspeção Final - Sequestro;Não Apreendidas;"
                                          "Condenações;Toalete;Câmara;UE;CHN;MI;TOTAL"));
        QCOMPARE(lines[1], QStringLiteral("01;11;UE;2,0;0,0;1,0;1,0;0,5;1,0;0,5;0,0;9,5;0,5;1,0;11,0"));
        // Received is 11 + 1234 = 1.245. Lot 2 has no carcasses, so the counts equal lot 1's, and
        // the Habilitação cell stays empty.
        QCOMPARE(lines[3], QStringLiteral("TOTAL;1.245;;2,0;0,0;1,0;1,0;0,5;1,0;0,5;0,0;9,5;0,5;1,0;11,0"));
    }

    // Every shown count and totals cell links to its lot (ID_LOTE_ABATE) or TOTAL and its heading row.
    void theCountCellsAreLinks()
    {
        F f;
        f.busyLot();
        f.lot(2, 2, F::CHN, {1});
        ResumoDesclassificacoes &report = f.run();
        const reportengine::Page page = report.ppRelatorio.Generate().first();
        QStringList keys;
        for (const reportengine::PageLink &link : page.links)
            keys << link.key;
        // Twelve headings for two lots and the totals row make 36 links. The hidden slot 13 must
        // not add any.
        QCOMPARE(keys.size(), 12 * 3);
        for (const char *key : {"LOTE=1;COLUNA=1", "LOTE=2;COLUNA=12", "LOTE=TOTAL;COLUNA=1", "LOTE=TOTAL;COLUNA=12"})
            QVERIFY2(keys.contains(QLatin1String(key)), key);
        QVERIFY(!keys.contains("LOTE=1;COLUNA=13"));
        // Link rectangles are measured from the page's corner, so the margin of 6.35 mm is added
        // to the cell's place within the printed area.
        const reportengine::MmRect first = page.links[keys.indexOf("LOTE=1;COLUNA=1")].rect;
        QCOMPARE(first.left, 6.35 + 42.326); // the cell's frame
        QCOMPARE(first.top, 6.35 + 46.567);
        QCOMPARE(first.height, 4.763);
    }

    // Spreadsheet programs may evaluate a cell that begins with = or @. A leading quote is
    // expected both in the heading line and in a lot's row.
    void aCsvTextThatLooksLikeAFormulaStaysText()
    {
        F f;
        f.sql("UPDATE KORVA_PEC.DESTINO_ABATE SET SIGLA = '=1+2' WHERE ID_DESTINO_ABATE = 1");
        f.sql("UPDATE KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE SET DESCRICAO = '@SOMA(A1)' WHERE PONTO_CONTROLE = 'P1'");
        f.lot(1, 1, F::UE, {3});
        const QStringList lines = QString::fromUtf8(ResumoCsv(ResumoTableOf(f.run())).mid(3)).split("\r\n");
        QVERIFY2(lines[0].startsWith("Lote;Recebidos;Habilitação;'@SOMA(A1);"), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith("01;3;'=1+2;0,0;"), qPrintable(lines[1]));
    }

    void theDataStepsWriteNothing()
    {
        F f;
        f.busyLot();
        QFile file(f.suite.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The hash is taken after the fixture has written its data and before the run, so any
        // difference comes from the report. Generating the pages is included because the report
        // also has handlers that run at print time.
        const QByteArray before = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        file.close();
        f.run();
        f.report().ppRelatorio.Generate();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256), before);
    }
};

// Supplies main() with the Qt application object that fonts need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestResumo)
#include "tst_resumo.moc"
