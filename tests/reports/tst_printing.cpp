#include "support/print_check.h"
#include "support/resumo_fixture.h"
#include "forms/tcf_preview7.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"
#include "support/window_driver.h"

#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using F = ResumoFixture;

namespace {

// The report window on a day of 31 lots: two pages.
struct TwoPageDay {
    TwoPageDay()
    {
        f.twoPagesOfLots();
        window = std::make_unique<TF_RResumoDesclassificacoesRastreabilidade>(f.connect());
        window->show();
        window->cxDateEditDataAbate->setDate(F::kDay);
    }
    F f;
    std::unique_ptr<TF_RResumoDesclassificacoesRastreabilidade> window;
};

enum Press { WindowImprime, PreviewImprime, PreviewCtrlP };

// Prints as the user does from `press`; with the dialog on, the test accepts it after
// `change`. Returns the dialog's title (empty when none showed).
QString print(TF_RResumoDesclassificacoesRastreabilidade &window, Press press, bool dialog,
              const std::function<void(QWidget &)> &change = {})
{
    window.Resumo.ppRelatorio.pageSetup.showPrintDialog = dialog;
    QString title;
    if (dialog)
        whenThePrintDialogShows(&title, change);
    if (press == WindowImprime) {
        QTest::mouseClick(window.B_Imprime, Qt::LeftButton);
        return title;
    }
    whenThePreviewShows([&](TCF_Preview7 &preview) {
        QTRY_COMPARE(preview.ppViewer1->PageCount(), 2);
        if (press == PreviewImprime)
            QTest::mouseClick(preview.B_Imprime, Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    });
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    return title;
}

}

class TestPrinting : public QObject {
    Q_OBJECT

    PrintingHome home;
    QString printed() const { return QDir(home.path()).filePath("Documents/Report.pdf"); }

    // One row for each way to print, named after it and `how`; `rest` adds the other columns.
    static void addPressRows(const char *how, const std::function<void(QTestData &)> &rest)
    {
        rest(QTest::addRow("Imprime in the report window, %s", how) << int(WindowImprime));
        rest(QTest::addRow("Imprime in the preview, %s", how) << int(PreviewImprime));
        rest(QTest::addRow("Ctrl+P in the preview, %s", how) << int(PreviewCtrlP));
    }

private slots:
    void init() { home.freshReport(); }

    void everyWayToPrintGivesTheWholeA4LandscapeReport_data()
    {
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("dialog");
        for (bool dialog : {true, false}) {
            const char *how = dialog ? "dialog accepted" : "no dialog";
            addPressRows(how, [dialog](QTestData &row) { row << dialog; });
        }
    }
    void everyWayToPrintGivesTheWholeA4LandscapeReport()
    {
        QFETCH(int, press);
        QFETCH(bool, dialog);
        TwoPageDay day;
        TF_RResumoDesclassificacoesRastreabilidade &window = *day.window;
        const QString title = print(window, Press(press), dialog);
        QCOMPARE(!title.isEmpty(), dialog);
        QTRY_VERIFY(QFileInfo(printed()).size() > 0);
        const QList<QSizeF> pages = pdfPageSizes(printed());
        QCOMPARE(pages.size(), 2);
        for (const QSizeF &page : pages)
            QVERIFY2(qAbs(page.width() - 842) < 1 && qAbs(page.height() - 595) < 1,
                     qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
        // The report code and the last column stand at the right edge of the printable width.
        const double code = pdfWordRight(printed(), 1, "R101");
        QVERIFY2(code > 790 && code < 842, qPrintable(QString::number(code)));
        QVERIFY(pdfWordRight(printed(), 1, "TOTAL") > 0);
    }

    void aPageRangeChosenOnceIsNotUsedByTheNextPrint()
    {
        TwoPageDay day;
        TF_RResumoDesclassificacoesRastreabilidade &window = *day.window;
        print(window, WindowImprime, true, [](QWidget &dialog) {
            dialog.findChild<QRadioButton *>("printRange")->click();
            dialog.findChild<QSpinBox *>("from")->setValue(2);
            dialog.findChild<QSpinBox *>("to")->setValue(2);
        });
        QCOMPARE(pdfPageSizes(printed()).size(), 1);
        QFile::remove(printed());
        print(window, WindowImprime, true);
        QCOMPARE(pdfPageSizes(printed()).size(), 2);
    }

    // The dialog offers the report's pages: its fields take no page after the last, so
    // 3 to 4 typed on a two-page report leaves 1 to 2. A range past the last page that a
    // dialog lets through anyway is refused with a message, and nothing is printed.
    void aRangeOutsideTheReportIsRefused_data()
    {
        QTest::addColumn<bool>("fieldsBounded");
        QTest::newRow("typed in the dialog's fields") << true;
        QTest::newRow("let through by the dialog") << false;
    }
    void aRangeOutsideTheReportIsRefused()
    {
        QFETCH(bool, fieldsBounded);
        TwoPageDay day;
        QString error;
        if (!fieldsBounded)
            closeNextMessageBox(&error);
        print(*day.window, WindowImprime, true, [&](QWidget &dialog) {
            auto *from = dialog.findChild<QSpinBox *>("from");
            auto *to = dialog.findChild<QSpinBox *>("to");
            QCOMPARE(from->maximum(), 2);
            QCOMPARE(to->value(), 2);
            dialog.findChild<QRadioButton *>("printRange")->click();
            for (auto [field, typed] : {std::pair{from, "3"}, std::pair{to, "4"}}) {
                if (!fieldsBounded)
                    field->setMaximum(9999);
                field->setFocus();
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(field, typed);
            }
        });
        if (fieldsBounded) {
            QCOMPARE(pdfPageSizes(printed()).size(), 2);
            return;
        }
        QTRY_COMPARE(error, QStringLiteral("O relatório tem as páginas 1 a 2; as páginas 3-4 não existem. Nada foi impresso."));
        QVERIFY(!QFileInfo::exists(printed()));
    }

    // The window asks the print system nothing until the user prints; then a print system
    // that takes the connection and never answers cancels the printing with an error, in
    // place of freezing the window.
    void aPrintSystemThatDoesNotAnswerCancelsThePrinting_data()
    {
        QTest::addColumn<int>("press");
        addPressRows("silent print server", [](QTestData &) {});
    }
    void aPrintSystemThatDoesNotAnswerCancelsThePrinting()
    {
        QFETCH(int, press);
        SilentPrintServer server;
        TwoPageDay day;
        QVERIFY2(!server.connectedTo(), "making and showing the window asked the print system");
        QString error;
        closeNextMessageBox(&error);
        print(*day.window, Press(press), false);
        QCOMPARE(error, QStringLiteral("O sistema de impressão não responde (%1): a impressão foi cancelada").arg(server.name()));
        QVERIFY(server.connectedTo());
        QVERIFY(!QFileInfo::exists(printed()));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void withoutADocumentsFolderTheReportGoesHome()
    {
        QVERIFY(QDir(QDir(home.path()).filePath("Documents")).removeRecursively());
        TwoPageDay day;
        TF_RResumoDesclassificacoesRastreabilidade &window = *day.window;
        print(window, WindowImprime, true);
        QCOMPARE(pdfPageSizes(QDir(home.path()).filePath("Report.pdf")).size(), 2);
        QVERIFY(!QFileInfo::exists(QDir(home.path()).filePath("Documents")));
        QVERIFY(QDir(home.path()).mkdir("Documents"));
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
