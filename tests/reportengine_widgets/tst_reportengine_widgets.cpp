#include "reportengine_widgets/report_printer.h"
#include "reportengine_widgets/viewer.h"
#include "support/pdf_pages.h"
#include "support/sample_report.h"

#include <QSignalSpy>
#include <QtTest>

using namespace reportengine;

class TestReportEngineWidgets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void printingGoesThroughThePrinter()
    {
        SampleReport sample(61);
        QTemporaryDir dir;
        ReportPrinter::of(sample.report).printer().setOutputFileName(dir.filePath("printed.pdf"));
        QVERIFY(ReportPrinter::of(sample.report).Print());
        QCOMPARE(pdfPages(dir.filePath("printed.pdf")), 3);
        QCOMPARE(sample.events.count("report"), 1);
    }

    void theViewerNavigatesZoomsAndReports()
    {
        SampleReport sample(61);
        Viewer viewer;
        viewer.resize(900, 600);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.SetReport(&sample.report);
        QSignalSpy pages(&viewer, &Viewer::pageChanged);
        QSignalSpy statuses(&viewer, &Viewer::statusChanged);
        viewer.PrintToDevices();
        QCOMPARE(viewer.PageCount(), 3);
        QCOMPARE(viewer.AbsolutePageNo(), 1);
        QCOMPARE(viewer.Status(), QStringLiteral("Página 1 de 3"));
        QVERIFY(statuses.count() >= 3);
        QCOMPARE(pages.count(), 1);

        viewer.NextPage();
        QCOMPARE(viewer.AbsolutePageNo(), 2);
        QCOMPARE(pages.count(), 2);
        viewer.LastPage();
        QCOMPARE(viewer.AbsolutePageNo(), 3);
        viewer.NextPage();
        QCOMPARE(viewer.AbsolutePageNo(), 3);
        viewer.GotoPage(-4);
        QCOMPARE(viewer.AbsolutePageNo(), 1);
        viewer.GotoPage(99);
        QCOMPARE(viewer.AbsolutePageNo(), 3);
        viewer.PriorPage();
        viewer.FirstPage();
        QCOMPARE(viewer.AbsolutePageNo(), 1);
        QCOMPARE(viewer.Status(), QStringLiteral("Página 1 de 3"));
        QCOMPARE(sample.events.count("report"), 1); // moving between pages generates nothing

        const int usableWidth = viewer.viewport()->width() - 2 * viewer.DeadSpace;
        QVERIFY(qAbs(viewer.pixelsPerMm() * 297 - usableWidth) < 0.01);
        ScrollBarView vertical = viewer.VertScrollBar();
        QVERIFY(vertical.Range() > viewer.ClientHeight());
        vertical.SetPosition(100000);
        QCOMPARE(vertical.Position(), vertical.Range() - viewer.ClientHeight());
        vertical.SetPosition(-5);
        QCOMPARE(vertical.Position(), 0);

        viewer.SetZoomSetting(zsWholePage);
        QVERIFY(viewer.pixelsPerMm() * 210 <= viewer.viewport()->height() - 2 * viewer.DeadSpace + 0.01);
        QCOMPARE(viewer.VertScrollBar().Range(), viewer.ClientHeight());
        viewer.SetZoomPercentage(100);
        QCOMPARE(viewer.zoomSetting(), zsPercentage);
        QCOMPARE(viewer.pixelsPerMm(), viewer.logicalDpiX() / 25.4);
    }

    void theViewerPrintsOnTheReportsPrinterAndKeepsItsDevice()
    {
        SampleReport sample(61);
        QTemporaryDir dir;
        ReportPrinter::of(sample.report).printer().setOutputFileName(dir.filePath("printed.pdf"));
        Viewer viewer;
        viewer.SetReport(&sample.report);
        viewer.PrintToDevices();
        viewer.Print();
        QCOMPARE(pdfPages(dir.filePath("printed.pdf")), 3);
        QCOMPARE(sample.report.DeviceType, Device::Screen);
        QCOMPARE(viewer.Status(), QStringLiteral("Página 1 de 3"));
    }

    // The viewer holds no pointer into a destroyed report; the sanitizer build would
    // report any use of the freed report here.
    void aReportDestroyedBeforeItsViewerLeavesTheViewerWhole()
    {
        auto sample = std::make_unique<SampleReport>(61);
        auto viewer = std::make_unique<Viewer>();
        viewer->SetReport(&sample->report);
        viewer->PrintToDevices();
        sample.reset();
        QCOMPARE(viewer->Report(), nullptr);
        viewer->PrintToDevices();
        viewer->Print();
        viewer->NextPage();
        QCOMPARE(viewer->PageCount(), 3);
        QCOMPARE(viewer->AbsolutePageNo(), 2);
        viewer.reset();
    }
};

QTEST_MAIN(TestReportEngineWidgets)
#include "tst_reportengine_widgets.moc"
