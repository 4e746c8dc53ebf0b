#include "reportengine/placement.h"
#include "reportengine_widgets/report_printer.h"
#include "reportengine_widgets/viewer.h"
#include "support/pdf_pages.h"
#include "support/print_check.h"
#include "support/sample_report.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace reportengine;

namespace {

// The sample's detail cells link to their row's number.
void linkTheCells(SampleReport &sample)
{
    sample.report.FindElement("cell")->LinkKey = [](const Placement &placement) { return placement.fieldText("N", "0"); };
}

// The middle of the detail cell of the page's `row`th line, in the viewport at page width.
QPoint cellOnScreen(const Viewer &viewer, int row)
{
    const double x = 6.35 + 10, y = 6.35 + 46.567 + (row - 0.5) * 4.763;
    return QPointF(viewer.DeadSpace + x * viewer.pixelsPerMm(), viewer.DeadSpace + y * viewer.pixelsPerMm()).toPoint();
}

// Pixels of the selection colour in the viewer: the focus frame of the selected link.
int highlighted(Viewer &viewer)
{
    const QImage image = viewer.viewport()->grab().toImage();
    const QColor highlight = viewer.palette().color(QPalette::Highlight);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == highlight;
    return count;
}

void showGenerated(Viewer &viewer, QWidget &window, SampleReport &sample)
{
    window.resize(900, 600);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    viewer.SetReport(&sample.report);
    viewer.PrintToDevices();
}

}

class TestReportEngineWidgets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void printingGoesThroughThePrinter()
    {
        SampleReport sample(61);
        PrintingHome home;
        const QString printed = home.freshReport();
        QVERIFY(PrintReport(sample.report));
        QCOMPARE(pdfPages(printed), 3);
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

    void aClickOnALinkEmitsTheKeyOfThePageShown()
    {
        SampleReport sample(61);
        linkTheCells(sample);
        Viewer viewer;
        showGenerated(viewer, viewer, sample);
        QSignalSpy links(&viewer, &Viewer::linkActivated);

        QTest::mouseMove(viewer.viewport(), cellOnScreen(viewer, 2));
        QCOMPARE(viewer.viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, cellOnScreen(viewer, 2));
        QCOMPARE(links.count(), 1);
        QCOMPARE(links.takeFirst().at(0).toString(), QStringLiteral("2"));

        const QPoint besideTheCells = cellOnScreen(viewer, 2) + QPoint(qRound(30 * viewer.pixelsPerMm()), 0);
        QTest::mouseMove(viewer.viewport(), besideTheCells);
        QCOMPARE(viewer.viewport()->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, besideTheCells);
        QTest::mousePress(viewer.viewport(), Qt::LeftButton, {}, cellOnScreen(viewer, 3));
        QTest::mouseRelease(viewer.viewport(), Qt::LeftButton, {}, cellOnScreen(viewer, 5)); // dragged off: no click
        QCOMPARE(links.count(), 0);

        viewer.NextPage();
        QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, cellOnScreen(viewer, 1));
        QCOMPARE(links.takeFirst().at(0).toString(), QStringLiteral("31"));
    }

    // Tab enters the viewer at the page's first link and steps through the links, Shift+Tab
    // goes back, past either end the focus moves on; Enter emits the selected link.
    void tabAndEnterChooseLinks()
    {
        SampleReport sample(3);
        linkTheCells(sample);
        QWidget window;
        auto *before = new QLineEdit(&window);
        auto *viewer = new Viewer(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(viewer, 1);
        showGenerated(*viewer, window, sample);
        QSignalSpy links(viewer, &Viewer::linkActivated);
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        const auto chosen = [&] {
            press(Qt::Key_Return);
            return links.isEmpty() ? QString() : links.takeFirst().at(0).toString();
        };

        before->setFocus();
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), viewer);
        QCOMPARE(chosen(), QStringLiteral("1"));
        QVERIFY(highlighted(*viewer) > 0); // the focus frame
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(chosen(), QStringLiteral("3"));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(chosen(), QStringLiteral("2"));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), before);
        QCOMPARE(links.count(), 0);
        QCOMPARE(highlighted(*viewer), 0);

        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), viewer);
        QCOMPARE(chosen(), QStringLiteral("3"));
    }

    void theViewerPrintsTheReportAndKeepsItsDevice()
    {
        SampleReport sample(61);
        PrintingHome home;
        const QString printed = home.freshReport();
        Viewer viewer;
        viewer.SetReport(&sample.report);
        viewer.PrintToDevices();
        viewer.Print();
        QCOMPARE(pdfPages(printed), 3);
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
