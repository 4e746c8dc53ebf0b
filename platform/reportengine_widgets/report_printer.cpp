#include "reportengine_widgets/report_printer.h"

#include "base/error.h"
#include "reportengine/page_painter.h"
#include "reportengine_widgets/print_system.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <memory>

namespace reportengine {
namespace {

// How long the print system may take to answer before printing gives up on it.
constexpr std::chrono::seconds kPrintSystemAnswerTime{5};

// Shown while the print system is asked, and taken off however the asking ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A standard paper turned as the page set-up's size says (A4 landscape for 297 × 210):
// a print dialog keeps a standard paper and its orientation, where it replaces a custom
// size with its own default paper.
QPageLayout pageLayout(const PageSetup &setup)
{
    const bool landscape = setup.paperWidthMm > setup.paperHeightMm;
    const QSizeF portrait(std::min(setup.paperWidthMm, setup.paperHeightMm), std::max(setup.paperWidthMm, setup.paperHeightMm));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

QString defaultPdfFile()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Report.pdf"));
}

// A printer set up from the report's own settings. Making a QPrinter waits on the print
// system without a bound, so the system must first have answered in good time.
std::unique_ptr<QPrinter> newPrinter(const PageSetup &setup)
{
    const WaitCursor wait;
    if (!PrintSystemAnswers(kPrintSystemAnswerTime))
        throw base::Error(QStringLiteral("O sistema de impressão não responde (%1): a impressão foi cancelada").arg(PrintServerName()));
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(pageLayout(setup));
    printer->setFullPage(true);
    printer->setDocName(setup.printJobName);
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer->setOutputFileName(defaultPdfFile());
    return printer;
}

}

bool PrintReport(Report &report, QWidget *parent)
{
    const std::unique_ptr<QPrinter> printer = newPrinter(report.pageSetup);
    if (report.pageSetup.showPrintDialog) {
        QPrintDialog dialog(printer.get(), parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    const QList<Page> pages = report.Generate();
    int first = 1, last = static_cast<int>(pages.size());
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        first = std::max(first, printer->fromPage());
        last = std::min(last, printer->toPage() > 0 ? printer->toPage() : last);
    }
    QProgressDialog progress(QStringLiteral("Imprimindo..."), QStringLiteral("Cancelar"), first - 1, last, parent);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    QPainter painter;
    if (!painter.begin(printer.get()))
        throw base::Error(QStringLiteral("Não foi possível iniciar a impressão"));
    const double pxPerMm = printer->resolution() / 25.4;
    for (int number = first; number <= last; ++number) {
        if (number > first)
            printer->newPage();
        paintPage(painter, pages[number - 1], pxPerMm, QPointF(0, 0));
        progress.setValue(number);
        QCoreApplication::processEvents();
        if (progress.wasCanceled()) {
            printer->abort();
            return false;
        }
    }
    painter.end();
    return true;
}

}
