#include "forms/db_lookup_combo_box.h"
#include "support/pdf_pages.h"
#include "support/resumo_fixture.h"
#include "forms/tcf_preview7.h"
#include "reportengine_widgets/report_printer.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"
#include "support/window_driver.h"

#include <QDateEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QtTest>

using F = ResumoFixture;

class TestReportWindow : public QObject {
    Q_OBJECT

private slots:
    void showPreselectsTheFirstLineAndToday()
    {
        F f;
        f.sql("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, SIF) VALUES (2, '777')");
        f.sql("INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO) "
              "VALUES (2, 2, 'Abate A', 1, 'M')");
        f.connect();
        TF_RResumoDesclassificacoesRastreabilidade window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("R101 - Resumo Desclassificações Rastreabilidade"));
        QCOMPARE(window.DBLookupComboBoxLinha->count(), 2);
        QCOMPARE(window.DBLookupComboBoxLinha->KeyValue().toDouble(), 1.0); // the working company's line first
        QCOMPARE(window.cxDateEditDataAbate->date(), QDate::currentDate());

        window.DBLookupComboBoxLinha->setCurrentIndex(1);
        emit window.DBLookupComboBoxLinha->activated(1);
        QCOMPARE(window.Resumo.cds_LinhaProducao.FieldByName("ID_LINHA_PRODUCAO").AsFloat(), 2.0);
        window.cxDateEditDataAbate->setDate(F::kDay);
        window.hide();
        window.show();
        QCOMPARE(window.DBLookupComboBoxLinha->KeyValue().toDouble(), 2.0);
        QCOMPARE(window.cxDateEditDataAbate->date(), QDate::currentDate());
    }

    void visualizaPreviewsAndImprimePrintsEachRunningAgain()
    {
        F f;
        f.lot(1, 1, F::UE, {2});
        f.carcass(1, 1);
        f.connect();
        TF_RResumoDesclassificacoesRastreabilidade window;
        window.show();
        window.cxDateEditDataAbate->setDate(F::kDay);
        int pages = 0;
        whenThePreviewShows([&](TCF_Preview7 &preview) { pages = preview.ppViewer1->PageCount(); });
        window.B_Visualiza->Click();
        QCOMPARE(pages, 1);
        QCOMPARE(TCF_Preview7::Instance, nullptr);
        QCOMPARE(window.Resumo.cds_Relatorio.RecordCount(), 1);

        f.lot(2, 2, F::UE, {3});
        QTemporaryDir dir;
        window.Resumo.ppRelatorio.pageSetup.showPrintDialog = false;
        reportengine::ReportPrinter::of(window.Resumo.ppRelatorio).printer().setOutputFileName(dir.filePath("printed.pdf"));
        window.B_Imprime->Click();
        QCOMPARE(window.Resumo.cds_Relatorio.RecordCount(), 2); // the whole computation ran again
        QCOMPARE(window.Resumo.ppRelatorio.DeviceType, reportengine::Device::Printer);
        QCOMPARE(pdfPages(dir.filePath("printed.pdf")), 1);
    }

    void anEmptyLineListRunsForLineZero()
    {
        F f;
        f.sql("UPDATE KORVA_PCP.LINHA_PRODUCAO SET ATIVA = 0");
        f.lot(1, 1, F::UE);
        f.connect();
        TF_RResumoDesclassificacoesRastreabilidade window;
        window.show();
        QVERIFY(!window.DBLookupComboBoxLinha->KeyValue().isValid());
        window.cxDateEditDataAbate->setDate(F::kDay);
        whenThePreviewShows([](TCF_Preview7 &) {});
        window.B_Visualiza->Click();
        QVERIFY(window.Resumo.cds_Relatorio.IsEmpty());
    }

    void aFailedRunShowsItsErrorAndTheWindowGoesOn()
    {
        F f;
        f.connect();
        TF_RResumoDesclassificacoesRastreabilidade window;
        window.show();
        Global_Library->DBXConnection.Params().SetValue("Database", f.suite.folder() + "/gone.db");
        QString shown;
        closeNextMessageBox(&shown);
        window.B_Visualiza->Click();
        QVERIFY2(shown.startsWith("ORA-12154"), qPrintable(shown));
        QVERIFY(!window.BotaoClicado);
        QCOMPARE(TCF_Preview7::Instance, nullptr);
    }
};

QTEST_MAIN(TestReportWindow)
#include "tst_report_window.moc"
