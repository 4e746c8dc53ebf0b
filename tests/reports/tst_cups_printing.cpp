#include "support/print_check.h"
#include "support/resumo_fixture.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QtTest>

using F = ResumoFixture;

namespace {

// How far the ink of page 1 reaches along the width and the height of the page, in mm,
// read from a grey rendering of it.
QSizeF inkExtentMm(const QString &pdf)
{
    QTemporaryDir dir;
    QProcess render;
    render.start("pdftoppm", {"-r", "36", "-gray", "-f", "1", "-l", "1", "-singlefile", pdf, dir.filePath("page")});
    render.waitForFinished(60000);
    const QImage page(dir.filePath("page.pgm"));
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
    return QSizeF(ink.width(), ink.height()) * (25.4 / 36);
}

}

// Prints through a real print system: the CUPS scheduler of the tests (CUPS_SERVER) with
// its PDF queue as the default printer, whose files land in R101_CUPS_OUTPUT.
class TestCupsPrinting : public QObject {
    Q_OBJECT

private slots:
    void imprimeSendsTheWholeA4LandscapeReportToThePrinter()
    {
        const QString output = qEnvironmentVariable("R101_CUPS_OUTPUT");
        QVERIFY2(!output.isEmpty() && QDir(output).exists(), "no CUPS test server: run through ctest, which starts it");
        QCOMPARE(QPrinterInfo::defaultPrinterName(), QStringLiteral("R101_Teste"));
        for (const QString &old : QDir(output).entryList(QDir::Files))
            QFile::remove(QDir(output).filePath(old));

        F f;
        f.twoPagesOfLots();
        TF_RResumoDesclassificacoesRastreabilidade window(f.connect());
        window.show();
        window.cxDateEditDataAbate->setDate(F::kDay);
        window.Resumo.ppRelatorio.pageSetup.showPrintDialog = false;
        window.B_Imprime->Click();

        // The queue writes its file when the job is done.
        QString job;
        for (int waited = 0; job.isEmpty() && waited < 600; ++waited, QTest::qWait(100)) {
            const QStringList files = QDir(output).entryList({"*.pdf"}, QDir::Files);
            if (!files.isEmpty() && QProcess::execute("lpstat", {"-o", "R101_Teste"}) == 0) {
                QProcess jobs;
                jobs.start("lpstat", {"-o", "R101_Teste"});
                jobs.waitForFinished();
                if (jobs.readAllStandardOutput().trimmed().isEmpty())
                    job = QDir(output).filePath(files.first());
            }
        }
        QVERIFY2(!job.isEmpty(), "the queue wrote no file within 60 s");
        const QList<QSizeF> pages = pdfPageSizes(job);
        QCOMPARE(pages.size(), 2);
        // A4, which the queue may hand over turned as the paper goes through a printer.
        for (const QSizeF &page : pages)
            QVERIFY2(qAbs(std::max(page.width(), page.height()) - 842) < 2 && qAbs(std::min(page.width(), page.height()) - 595) < 2,
                     qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
        // Landscape content: the report's 284.3 mm of printable width lie along the long
        // side of the paper, whole (a report cut at a portrait width ends near 210 mm).
        const QSizeF ink = inkExtentMm(job);
        const double alongLongSide = pages.first().height() > pages.first().width() ? ink.height() : ink.width();
        QVERIFY2(alongLongSide > 275, qPrintable(QStringLiteral("ink over %1 x %2 mm").arg(ink.width()).arg(ink.height())));
    }
};

QTEST_MAIN(TestCupsPrinting)
#include "tst_cups_printing.moc"
