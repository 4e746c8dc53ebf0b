#include "support/print_check.h"
#include "support/resumo_fixture.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QtTest>

using F = ResumoFixture;

namespace {

// The share of dark pixels in the strip of page 1 between `fromMm` and `toMm` from the
// left, read from a grey rendering of the page.
double inkBetween(const QString &pdf, double fromMm, double toMm)
{
    QTemporaryDir dir;
    QProcess render;
    render.start("pdftoppm", {"-r", "36", "-gray", "-f", "1", "-l", "1", "-singlefile", pdf, dir.filePath("page")});
    render.waitForFinished(60000);
    QImage page(dir.filePath("page.pgm"));
    if (page.isNull())
        return -1;
    const double pxPerMm = page.width() / 297.0;
    int dark = 0, all = 0;
    for (int x = int(fromMm * pxPerMm); x < int(toMm * pxPerMm) && x < page.width(); ++x)
        for (int y = 0; y < page.height(); ++y, ++all)
            dark += qGray(page.pixel(x, y)) < 128;
    return all ? double(dark) / all : 0;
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
        f.lot(1, 1, F::UE, {2});
        f.carcass(1, 1, 1, 1, F::MI);
        for (int n = 2; n <= 31; ++n)
            f.lot(n, n, F::CHN, {1});
        f.connect();
        TF_RResumoDesclassificacoesRastreabilidade window;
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
        for (const QSizeF &page : pages)
            QVERIFY2(qAbs(page.width() - 842) < 2 && qAbs(page.height() - 595) < 2,
                     qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
        // The right end of the landscape content (the report code's grey patch, the last
        // columns) is on the paper.
        QVERIFY2(inkBetween(job, 265, 284) > 0.01, qPrintable(QString::number(inkBetween(job, 265, 284))));
    }
};

QTEST_MAIN(TestCupsPrinting)
#include "tst_cups_printing.moc"
