/*
 * Tests the report viewer and direct printing by driving real widgets with mouse and key events
 * and by reading back the printed PDF. A test gives a viewer its sample report, calls
 * PrintToDevices() and lets the event loop make the pages, then either waits until Generating() is
 * false or steps in after the first page. Many expected numbers follow from 61 rows filling three
 * pages, 30 of them on the first. The sample's event counts show how often something was really
 * generated, and no test hands its sample or viewer to another.
 */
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
#include <stdexcept>

using namespace reportengine;

namespace {

// The sample's detail cells link to their row's number.
void linkTheCells(SampleReport &sample)
{
    // The key is the text of field N in format "0", so the cell of row 2 yields "2".
    sample.report.FindElement("cell")->LinkKey = [](const Placement &placement) { return placement.fieldText("N", "0"); };
}

// The middle of the detail cell of the page's `row`th line, in the viewport at page width.
QPoint cellOnScreen(const Viewer &viewer, int row)
{
    // Millimetres from the page's corner: for row 2, y is 52.917 + 1.5 * 4.763, about 60.06, and
    // the half row taken off aims at the middle of the line. No scroll offset is added, so the
    // viewer must stand at the top of the page.
    const double x = 6.35 + 10, y = 6.35 + 46.567 + (row - 0.5) * 4.763;
    return QPointF(viewer.DeadSpace + x * viewer.pixelsPerMm(), viewer.DeadSpace + y * viewer.pixelsPerMm()).toPoint();
}

// Pixels of the selection colour in the viewer: the focus frame of the selected link.
int highlighted(Viewer &viewer)
{
    // Only exact matches of the colour count, and only the viewport is grabbed, so a selection
    // drawn in a neighbouring widget adds nothing.
    const QImage image = viewer.viewport()->grab().toImage();
    const QColor highlight = viewer.palette().color(QPalette::Highlight);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == highlight;
    return count;
}

// `window` is the viewer itself or the parent that holds it. It must be active before the tests
// send keys, because QApplication::focusWidget() is null while no window of the application has
// the focus.
void showGenerated(Viewer &viewer, QWidget &window, SampleReport &sample)
{
    window.resize(900, 600);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    viewer.SetReport(&sample.report);
    viewer.PrintToDevices();
    QTRY_VERIFY(!viewer.Generating());
}

// Turns of the event loop, each making one page, until the viewer has its first page.
void untilTheFirstPage(Viewer &viewer)
{
    // Generating() is tested too, so a generation that ends without a page ends the loop instead
    // of hanging it.
    while (viewer.Generating() && viewer.PageCount() == 0)
        QCoreApplication::processEvents();
}

}

class TestReportEngineWidgets : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so that default-constructed QLocale objects are Brazilian
    // Portuguese whatever the machine is set to.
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
        QStringList statuses;
        connect(&viewer, &Viewer::statusChanged, this, [&] { statuses << viewer.Status(); });
        viewer.PrintToDevices();
        QCOMPARE(viewer.PageCount(), 0); // the pages come in later turns of the event loop
        QTRY_VERIFY(!viewer.Generating());
        QCOMPARE(viewer.PageCount(), 3);
        QCOMPARE(viewer.AbsolutePageNo(), 1);
        // After the third page the status still announces a fourth; that part goes only when
        // generation ends. The text is read inside the signal, so Status() must already be up to
        // date when statusChanged is emitted.
        QCOMPARE(statuses, QStringList({"Gerando página 1…", "Página 1 de 1, gerando página 2…", "Página 1 de 2, gerando página 3…",
                                        "Página 1 de 3, gerando página 4…", "Página 1 de 3"}));
        // The first page coming into view is the one change; pages 2 and 3 arrive without moving
        // the reader.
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
        // Positions are clamped to 0 up to Range() - ClientHeight(), the point where the bottom of
        // the content meets the bottom of the view.
        vertical.SetPosition(100000);
        QCOMPARE(vertical.Position(), vertical.Range() - viewer.ClientHeight());
        vertical.SetPosition(-5);
        QCOMPARE(vertical.Position(), 0);

        viewer.SetZoomSetting(zsWholePage);
        // An upper bound, since the width may be what limits the zoom; with the whole page visible
        // the scroll range shrinks to the client height.
        QVERIFY(viewer.pixelsPerMm() * 210 <= viewer.viewport()->height() - 2 * viewer.DeadSpace + 0.01);
        QCOMPARE(viewer.VertScrollBar().Range(), viewer.ClientHeight());
        viewer.SetZoomPercentage(100);
        QCOMPARE(viewer.zoomSetting(), zsPercentage);
        // At 100 percent the scale comes from the logical resolution alone: at 96 dpi, 96 / 25.4
        // gives about 3.78 pixels per millimetre.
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
        // Page 1 holds rows 1 to 30, so the same spot on page 2 must give 31; a key left from the
        // first page would be 1.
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
        // Keys go to whatever has the focus at that moment, as Tab moves it between the line edit
        // and the viewer.
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        // Takes the emitted key out of the spy, so that a later count of 0 proves no further link
        // was emitted; an empty string means Enter emitted nothing.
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
        // From link 2 the first Tab selects link 3 and the second leaves the viewer; the line edit
        // is the only other stop, so the focus wraps round to it.
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), before);
        QCOMPARE(links.count(), 0);
        QCOMPARE(highlighted(*viewer), 0);

        // Entered backwards, the viewer starts at its last link.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), viewer);
        QCOMPARE(chosen(), QStringLiteral("3"));
    }

    // Printing while the pages are still being made first makes the rest on screen, then
    // prints the whole report.
    void theViewerPrintsTheReportAndKeepsItsDevice()
    {
        SampleReport sample(61);
        PrintingHome home;
        const QString printed = home.freshReport();
        Viewer viewer;
        viewer.SetReport(&sample.report);
        viewer.PrintToDevices();
        untilTheFirstPage(viewer);
        QCOMPARE(viewer.PageCount(), 1);
        viewer.Print();
        QCOMPARE(pdfPages(printed), 3);
        // Had Print() started the screen pages afresh, the page already made would bring this to
        // 7.
        QCOMPARE(sample.events.count("footer"), 6); // three pages on screen, three printed
        QCOMPARE(sample.report.DeviceType, Device::Screen);
        QCOMPARE(viewer.Status(), QStringLiteral("Página 1 de 3"));
    }

    // A link's handler may read the report's rows, so the link comes once the pages are all
    // made, never in the middle of them.
    void aLinkChosenWhileThePagesAreMadeComesAfterTheLastPage()
    {
        SampleReport sample(61);
        linkTheCells(sample);
        Viewer viewer;
        viewer.resize(900, 600);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.SetReport(&sample.report);
        viewer.PrintToDevices();
        untilTheFirstPage(viewer);
        QStringList seen;
        connect(&viewer, &Viewer::linkActivated, this,
                [&](const QString &key) { seen << QStringLiteral("%1 of %2 pages").arg(key).arg(viewer.PageCount()); });
        // With one page made, the click itself has to finish the other two: the key is compared
        // right after it, with no wait in between.
        QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, cellOnScreen(viewer, 2));
        QCOMPARE(seen, QStringList{"2 of 3 pages"});
        QVERIFY(!viewer.Generating());
    }

    // A report destroyed, a viewer hidden or a band that fails while the pages are made:
    // the viewer keeps the pages it has and makes no more.
    void thePagesStopWhereTheyAre_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<int>("failures");
        QTest::newRow("report destroyed") << "destroy" << 0;
        QTest::newRow("viewer hidden") << "hide" << 0;
        QTest::newRow("a band fails") << "fail" << 1;
    }
    void thePagesStopWhereTheyAre()
    {
        QFETCH(QString, stop);
        QFETCH(int, failures);
        auto sample = std::make_unique<SampleReport>(61);
        sample->report.DetailBand->BeforePrint = [&](Band &) {
            // One footer counted means page 1 is complete, so the throw comes while page 2 is
            // being made and page 1 survives.
            if (stop == u"fail" && sample->events.count("footer") == 1)
                throw std::runtime_error("falhou");
        };
        Viewer viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QSignalSpy failed(&viewer, &Viewer::generationFailed);
        viewer.SetReport(&sample->report);
        viewer.PrintToDevices();
        untilTheFirstPage(viewer);
        if (stop == u"destroy")
            sample.reset();
        if (stop == u"hide")
            viewer.hide();
        QTRY_VERIFY(!viewer.Generating());
        // Leaves time for a page from a turn still queued, which would make the count below 2.
        QTest::qWait(20);
        QCOMPARE(viewer.PageCount(), 1);
        QCOMPARE(viewer.Status(), QStringLiteral("Página 1 de 1"));
        QCOMPARE(failed.count(), failures);
    }

    // The viewer holds no pointer into a destroyed report; the sanitizer build would
    // report any use of the freed report here.
    void aReportDestroyedBeforeItsViewerLeavesTheViewerWhole()
    {
        auto sample = std::make_unique<SampleReport>(61);
        auto viewer = std::make_unique<Viewer>();
        viewer->SetReport(&sample->report);
        viewer->PrintToDevices();
        QTRY_VERIFY(!viewer->Generating());
        sample.reset();
        QCOMPARE(viewer->Report(), nullptr);
        // Without a report both calls must leave the three pages alone, and navigation still works
        // on them.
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
